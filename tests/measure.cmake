zorbel_test(test_extentforecast SOURCES test_extentforecast.cpp LIBS zorbel_fit LABELS widget)
# Every row measures a line at all 200 sizes, drawing its ink; the colour emoji rows draw
# scaled bitmaps, which take minutes in all under the sanitizers. Qt 6.4's watchdog can miss
# the start of a row when rows follow each other fast, and then times rows together against
# its five minutes per row; CTest's own limit stands instead.
set_property(TEST test_extentforecast APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=3600000")
# The longest test starts first, so that the others run beside it.
set_tests_properties(test_extentforecast PROPERTIES TIMEOUT 3600 COST 10000)
if(ZORBEL_SANITIZE)
  set_property(TEST test_extentforecast APPEND PROPERTY ENVIRONMENT "ZORBEL_FORECAST_PAIRS=1")
endif()
zorbel_test(test_emojiruns SOURCES test_emojiruns.cpp LIBS zorbel_measure LABELS widget)
zorbel_test(test_textmeasurer SOURCES test_textmeasurer.cpp drawnline.h LIBS zorbel_measure LABELS widget)
