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

# The manual page, the software-centre entry (AppStream metainfo) and the
# documentation a Debian package carries. The newest entry of content/changelog
# gives the release's version and date to the page and the entry, so the three
# cannot drift apart; it must be the version of project().
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog _log)
list(GET _log 0 _head)
string(REGEX MATCH "^canopy \\(([^)]+)\\)" _ "${_head}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "content/changelog: the newest entry is for version '${CMAKE_MATCH_1}', "
                      "but project() says ${PROJECT_VERSION}: add an entry for the new version")
endif()
list(FILTER _log INCLUDE REGEX "^ -- ")
list(GET _log 0 _sig)
if(NOT _sig MATCHES ", ([0-9]+) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "content/changelog: the newest entry's signature line has no date: ${_sig}")
endif()
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _m)
math(EXPR _m "${_m} + 1" OUTPUT_FORMAT DECIMAL)
set(_d ${CMAKE_MATCH_1})
string(LENGTH "${_d}" _dl)
string(LENGTH "${_m}" _ml)
if(_dl EQUAL 1)
  set(_d 0${_d})
endif()
if(_ml EQUAL 1)
  set(_m 0${_m})
endif()
set(CANOPY_RELEASE_DATE ${CMAKE_MATCH_3}-${_m}-${_d})

set(CANOPY_APPSTREAM_ID org.example.canopy_game.canopy)
set(_pkg ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/canopy.6 ${_pkg}/canopy.6 @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/canopy.metainfo.xml
               ${_pkg}/${CANOPY_APPSTREAM_ID}.metainfo.xml @ONLY)

# The Debian copyright file, in the machine-readable format, around the text of
# LICENSE ("Expat" is Debian's name for the MIT licence).
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" _ "${_license}")
set(_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]+\n\n" "" _terms "${_license}")
string(REGEX REPLACE "\n+$" "" _terms "${_terms}")
string(REPLACE "\n\n" "\n.\n" _terms "${_terms}")
string(REPLACE "\n" "\n " _terms "${_terms}")
file(WRITE ${_pkg}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Canopy\n"
     "Upstream-Contact: The Canopy developers <developers@canopy-game.example.org>\n"
     "Source: https://canopy-game.example.org/\n"
     "Comment: The game, its tools and the content they generate (pictures, fonts,\n"
     " sounds, music, texts) are all the project's own.\n"
     "\n"
     "Files: *\n"
     "Copyright: ${_holder}\n"
     "License: Expat\n"
     " ${_terms}\n")

# Compressed without a name or time stamp, so the same sources give the same bytes.
foreach(_gz "${_pkg}/canopy.6|${_pkg}/canopy.6.gz" "${CMAKE_CURRENT_SOURCE_DIR}/changelog|${_pkg}/changelog.gz")
  string(REPLACE "|" ";" _gz "${_gz}")
  list(GET _gz 0 _in)
  list(GET _gz 1 _out)
  add_custom_command(
    OUTPUT ${_out}
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${_in} ${_out}
    DEPENDS ${_in}
    VERBATIM)
  canopy_data_output(${_out})
endforeach()

install(FILES ${_pkg}/canopy.6.gz DESTINATION share/man/man6)
install(FILES ${_pkg}/${CANOPY_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/copyright ${_pkg}/changelog.gz DESTINATION share/doc/canopy)
