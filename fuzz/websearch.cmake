zorbel_fuzzer(fuzz_websearch SOURCES fuzz_websearch.cpp LIBS zorbel_links)
