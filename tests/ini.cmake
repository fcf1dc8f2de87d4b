zorbel_test(test_tmeminifile SOURCES test_tmeminifile.cpp LIBS zorbel_persist_formats LABELS unit)
zorbel_test(test_placement SOURCES test_placement.cpp LIBS zorbel_persist LABELS widget)
