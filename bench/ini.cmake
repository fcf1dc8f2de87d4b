zorbel_benchmark(bench_ini SOURCES bench_ini.cpp LIBS zorbel_persist_formats)
