zorbel_test(test_tntmemo SOURCES test_tntmemo.cpp characterrows.h LIBS zorbel_textbox LABELS widget)
