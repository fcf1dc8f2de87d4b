zorbel_test(test_encodequery SOURCES test_encodequery.cpp LIBS zorbel_links LABELS unit)
zorbel_test(test_shellopen SOURCES test_shellopen.cpp stubopener.h LIBS zorbel_platform LABELS unit)
zorbel_test(test_manual SOURCES test_manual.cpp stubopener.h LIBS zorbel_links LABELS widget)
zorbel_test(test_websearch SOURCES test_websearch.cpp stubopener.h LIBS zorbel_links LABELS widget)
