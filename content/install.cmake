# `cmake --install`: the program keeps its data beside its executable, so both
# go together into <prefix>/lib/canopy (as large programs such as browsers do
# in /usr/lib), with <prefix>/bin/canopy a relative symlink to it; the program
# finds its folder through /proc/self/exe, which resolves the link. The file
# "installed" beside the executable tells the program that this folder belongs
# to the system: it then keeps its written files in the player's data folder.
# The desktop entry and the icon go where desktops look for them.
set(CANOPY_ICON_SIZES 48 64 128 256)
set(_icons)
foreach(_s ${CANOPY_ICON_SIZES})
  set(_png ${CMAKE_BINARY_DIR}/icons/canopy-${_s}.png)
  add_custom_command(
    OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND canopy-artgen --icon ${_s} ${_png}
    DEPENDS canopy-artgen
    COMMENT "Drawing the ${_s} x ${_s} icon"
    VERBATIM)
  list(APPEND _icons ${_png})
  install(FILES ${_png} DESTINATION share/icons/hicolor/${_s}x${_s}/apps RENAME canopy.png)
endforeach()
canopy_data_output(${_icons})

file(WRITE ${CMAKE_BINARY_DIR}/install-marker/installed
     "This copy of Canopy is installed: it writes its settings, players, scores\n"
     "and log into $XDG_DATA_HOME/canopy (else ~/.local/share/canopy).\n")

install(TARGETS canopy RUNTIME DESTINATION lib/canopy)
install(DIRECTORY ${CANOPY_DATA_DIR}/ DESTINATION lib/canopy/data)
install(FILES ${CMAKE_BINARY_DIR}/install-marker/installed DESTINATION lib/canopy)
install(CODE [[
  set(_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${_bin}")
  file(REMOVE "${_bin}/canopy")
  file(CREATE_LINK ../lib/canopy/canopy "${_bin}/canopy" SYMBOLIC)
  message(STATUS "Installing: ${_bin}/canopy -> ../lib/canopy/canopy")
]])
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/canopy.desktop DESTINATION share/applications)
