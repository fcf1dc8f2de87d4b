zorbel_fuzzer(fuzz_codepage SOURCES fuzz_codepage.cpp LIBS zorbel_persist)
