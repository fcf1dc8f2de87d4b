# Where `cmake --install <build> --prefix DIR` puts the program. Two layouts:
#
# The system layout (ZORBEL_PORTABLE=OFF, the default; the Debian package uses it):
#   DIR/bin/zorbel
#   DIR/share/zorbel/取扱説明書.txt                      the manual, found from bin/ as ../share/zorbel/
#   DIR/share/applications/<id>.desktop
#   DIR/share/icons/hicolor/<N>x<N>/apps/<id>.png       16, 32, 48, 64, 128 and 256 pixels
#   DIR/share/metainfo/<id>.metainfo.xml
#   DIR/share/man/man1/zorbel.1
#
# The portable folder (ZORBEL_PORTABLE=ON): everything in DIR, where the program keeps
# zorbel.ini and zorbel.dfo beside itself:
#   DIR/zorbel, DIR/取扱説明書.txt, DIR/icons/zorbel-N.png,
#   DIR/<id>.desktop, an entry that names this folder
#
# The desktop entry, the metadata and the icons carry the same id as the program's windows
# (ZORBEL_APP_ID), so the menu, the dock and the window show one icon.
# Included from the top level after the program's target exists.

set(zorbel_data ${PROJECT_SOURCE_DIR}/data)
set(zorbel_icon_sizes 16 32 48 64 128 256)

if(ZORBEL_PORTABLE)
  install(TARGETS zorbel RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/取扱説明書.txt DESTINATION .)
  foreach(size ${zorbel_icon_sizes})
    install(FILES ${PROJECT_SOURCE_DIR}/links/icons/zorbel-${size}.png DESTINATION icons)
  endforeach()

  # The desktop entry names the folder it is installed in, so it is written at install time.
  install(CODE "set(template \"${zorbel_data}/zorbel.desktop.in\")
                set(id \"${ZORBEL_APP_ID}\")")
  install(CODE [[
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

    # Exec: the program's path as one quoted argument, then the entry's string escapes.
    set(program "${prefix}/zorbel")
    foreach(c "\\" "\"" "`" "$")
      string(REPLACE "${c}" "\\${c}" program "${program}")
    endforeach()
    set(exec "\"${program}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "%" "%%" exec "${exec}")
    string(REPLACE "\\" "\\\\" dir "${prefix}")
    set(icon "${dir}/icons/zorbel-256.png")

    file(READ "${template}" text)
    string(CONFIGURE "${text}" text @ONLY)
    set(entry "${prefix}/${id}.desktop")
    message(STATUS "Installing: $ENV{DESTDIR}${entry}")
    file(WRITE "$ENV{DESTDIR}${entry}" "${text}Path=${dir}\n")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
  ]])
  return()
endif()

install(TARGETS zorbel RUNTIME DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/docs/取扱説明書.txt DESTINATION share/zorbel)
# The manual page carries the version.
configure_file(${zorbel_data}/zorbel.1 ${CMAKE_BINARY_DIR}/data/zorbel.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/zorbel.1 DESTINATION share/man/man1)
foreach(size ${zorbel_icon_sizes})
  install(FILES ${PROJECT_SOURCE_DIR}/links/icons/zorbel-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${ZORBEL_APP_ID}.png)
endforeach()

# On PATH, the entry names the program and its icon by name.
set(exec zorbel)
set(icon ${ZORBEL_APP_ID})
configure_file(${zorbel_data}/zorbel.desktop.in ${CMAKE_BINARY_DIR}/data/${ZORBEL_APP_ID}.desktop @ONLY)
configure_file(${zorbel_data}/zorbel.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${ZORBEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${ZORBEL_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/${ZORBEL_APP_ID}.metainfo.xml DESTINATION share/metainfo)
