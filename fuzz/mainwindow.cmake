zorbel_fuzzer(fuzz_mainwindow SOURCES fuzz_mainwindow.cpp LIBS zorbel_app Qt6::Test SECONDS 60)
