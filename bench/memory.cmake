zorbel_benchmark(bench_memory SOURCES bench_memory.cpp LIBS zorbel_app)
