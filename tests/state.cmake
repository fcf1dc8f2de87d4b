zorbel_test(test_statefolder SOURCES test_statefolder.cpp LIBS zorbel_persist LABELS unit)
