zorbel_test(test_muldiv SOURCES test_muldiv.cpp LIBS zorbel_platform LABELS unit)
zorbel_test(test_qttranslation SOURCES test_qttranslation.cpp LIBS zorbel_platform LABELS widget)
