# The version is written once, in debian/changelog's newest entry: the package takes it
# from there, and so do the About box, `zorbel --version` and the AppStream release, whose
# date is that entry's date. Sets zorbel_version (upstream part, "1.1") and
# zorbel_release_date ("2026-12-16").

set(zorbel_changelog_file ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zorbel_changelog_file})
file(STRINGS ${zorbel_changelog_file} zorbel_changelog_lines)

# The first line: "zorbel (1.1-1) bookworm; urgency=medium"; the Debian revision is the
# package's own.
list(GET zorbel_changelog_lines 0 zorbel_head)
if(NOT zorbel_head MATCHES "^zorbel \\(([0-9]+(\\.[0-9]+)*)(-[^)]*)?\\)")
  message(FATAL_ERROR "debian/changelog does not begin with a version: ${zorbel_head}")
endif()
set(zorbel_version ${CMAKE_MATCH_1})

# The entry's trailer: " -- Name <mail>  Wed, 16 Dec 2026 12:00:00 +0000".
set(zorbel_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(zorbel_release_date "")
foreach(line IN LISTS zorbel_changelog_lines)
  if(line MATCHES "^ -- .*>  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND zorbel_months ${CMAKE_MATCH_2} month)
    if(month GREATER_EQUAL 0)
      math(EXPR month "${month} + 1")
      string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
      string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
      set(zorbel_release_date ${year}-${month}-${day})
    endif()
    break()
  endif()
endforeach()
if(NOT zorbel_release_date)
  message(FATAL_ERROR "debian/changelog's newest entry has no date")
endif()
