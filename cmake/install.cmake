# The portable folder. `cmake --install <build> --prefix DIR` lays out:
#   DIR/zorbel                the program; it keeps zorbel.ini and zorbel.dfo beside itself
#   DIR/取扱説明書.txt        the manual
#   DIR/zorbel.desktop        a desktop entry pointing at this folder
#   DIR/icons/zorbel-N.png    the icon at 16, 32, 48, 64, 128 and 256 pixels
# Included from the top level after the program's target exists.

install(TARGETS zorbel RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/docs/取扱説明書.txt DESTINATION .)

set(zorbel_icon_files)
foreach(size 16 32 48 64 128 256)
  list(APPEND zorbel_icon_files ${PROJECT_SOURCE_DIR}/links/icons/zorbel-${size}.png)
endforeach()
install(FILES ${zorbel_icon_files} DESTINATION icons)

# The desktop entry names the folder it is installed in, so it is written at install time.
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

  set(entry "${prefix}/zorbel.desktop")
  message(STATUS "Installing: $ENV{DESTDIR}${entry}")
  file(WRITE "$ENV{DESTDIR}${entry}" "[Desktop Entry]
Type=Application
Name=Zorbel
Name[ja]=Zorbel (ゾーベル)
GenericName=Large text display
GenericName[ja]=文字の大きな表示
Comment=Shows one line of text as large as the window allows
Comment[ja]=一行の文字列をウィンドウに収まるいちばん大きな文字で表示します
Exec=${exec}
Path=${dir}
Icon=${dir}/icons/zorbel-256.png
Terminal=false
Categories=Utility;
")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
]])
