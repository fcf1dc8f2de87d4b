zorbel_test(test_extentforecast SOURCES test_extentforecast.cpp LIBS zorbel_fit LABELS widget)
