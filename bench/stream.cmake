zorbel_benchmark(bench_stream SOURCES bench_stream.cpp LIBS zorbel_persist)
