zorbel_test(test_fontdialog SOURCES test_fontdialog.cpp LIBS zorbel_fontdialog LABELS widget)
