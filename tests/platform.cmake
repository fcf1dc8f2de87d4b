zorbel_test(test_muldiv SOURCES test_muldiv.cpp LIBS zorbel_platform LABELS unit)
