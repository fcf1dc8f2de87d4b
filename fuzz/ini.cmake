zorbel_fuzzer(fuzz_ini SOURCES fuzz_ini.cpp LIBS zorbel_persist_formats
  SEEDS ${PROJECT_SOURCE_DIR}/tests/data/ini-seeds)
