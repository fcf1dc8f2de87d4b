zorbel_fuzzer(fuzz_shortcut SOURCES fuzz_shortcut.cpp LIBS zorbel_platform)
