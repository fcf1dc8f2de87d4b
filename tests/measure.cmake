find_package(Fontconfig REQUIRED)
zorbel_test(test_extentforecast SOURCES test_extentforecast.cpp LIBS zorbel_fit Fontconfig::Fontconfig LABELS widget)
# Every row measures a line at all 200 sizes, drawing its ink; the colour emoji rows draw
# scaled bitmaps, which take minutes in all under the sanitizers. Qt 6.4's watchdog can miss
# the start of a row when rows follow each other fast, and then times rows together against
# its five minutes per row; CTest's own limit stands instead.
set_property(TEST test_extentforecast APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=3600000")
if(ZORBEL_SANITIZE)
  set_property(TEST test_extentforecast APPEND PROPERTY ENVIRONMENT "ZORBEL_FORECAST_PAIRS=1")
endif()
# The table of fits is most of the time of all the tests, so it is dealt out in shares that
# CTest runs beside each other and beside the rest: the first share with the test's other
# functions, each further one as a test of its own. The longest start first.
set(forecast_shards 3)
get_test_property(test_extentforecast ENVIRONMENT forecast_environment)
math(EXPR last_shard "${forecast_shards} - 1")
foreach(shard RANGE ${last_shard})
  set(name test_extentforecast)
  if(shard GREATER 0)
    set(name test_extentforecast_share${shard})
    add_test(NAME ${name} COMMAND test_extentforecast fitsAsMeasuringEverySize)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${forecast_environment}" LABELS widget)
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ZORBEL_FORECAST_SHARD=${shard}/${forecast_shards}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 3600 COST 10000)
endforeach()
zorbel_test(test_emojiruns SOURCES test_emojiruns.cpp LIBS zorbel_measure LABELS widget)
zorbel_test(test_textmeasurer SOURCES test_textmeasurer.cpp drawnline.h LIBS zorbel_measure LABELS widget)
zorbel_test(test_fonttables SOURCES test_fonttables.cpp LIBS zorbel_measure LABELS unit)
zorbel_test(test_screenrendersettings SOURCES test_screenrendersettings.cpp LIBS zorbel_measure LABELS unit)
zorbel_test(test_librarystack SOURCES test_librarystack.cpp LIBS zorbel_fit LABELS widget)
zorbel_test(test_fontconfigrules SOURCES test_fontconfigrules.cpp LIBS zorbel_measure Fontconfig::Fontconfig LABELS unit)
