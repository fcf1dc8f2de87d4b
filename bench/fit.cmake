zorbel_benchmark(bench_fit SOURCES bench_fit.cpp LIBS zorbel_app)
