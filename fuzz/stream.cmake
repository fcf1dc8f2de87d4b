zorbel_fuzzer(fuzz_stream SOURCES fuzz_stream.cpp LIBS zorbel_persist_formats
  SEEDS ${PROJECT_SOURCE_DIR}/tests/data/stream-seeds)
