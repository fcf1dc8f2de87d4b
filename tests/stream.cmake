zorbel_test(test_componentstream SOURCES test_componentstream.cpp LIBS zorbel_persist_formats LABELS unit)
zorbel_test(test_textboxentry SOURCES test_textboxentry.cpp LIBS zorbel_persist_formats LABELS unit)
zorbel_test(test_textstate SOURCES test_textstate.cpp characterrows.h LIBS zorbel_persist LABELS widget)
