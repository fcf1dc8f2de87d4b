zorbel_fuzzer(fuzz_ini SOURCES fuzz_ini.cpp LIBS zorbel_persist
  SEEDS ${PROJECT_SOURCE_DIR}/tests/data/ini-seeds)
