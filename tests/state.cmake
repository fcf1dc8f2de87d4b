zorbel_test(test_statefolder SOURCES test_statefolder.cpp LIBS zorbel_persist LABELS unit)
zorbel_test(test_withinreach SOURCES test_withinreach.cpp LIBS zorbel_persist LABELS unit)
zorbel_test(test_unreadablecopy SOURCES test_unreadablecopy.cpp LIBS zorbel_persist LABELS unit)
