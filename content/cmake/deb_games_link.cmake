# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the staged package tree.
# Debian keeps the commands of games in /usr/games, and lintian refuses a
# package of section "games" without one there; /usr/bin/canopy stays as well,
# so the command is found on root's PATH too, which lacks /usr/games. Both are
# links to ../lib/canopy/canopy, which resolves the same from either folder.
set(_games "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
if(NOT EXISTS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/canopy/canopy")
  message(FATAL_ERROR "deb_games_link: no usr/lib/canopy/canopy in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY "${_games}")
file(CREATE_LINK ../lib/canopy/canopy "${_games}/canopy" SYMBOLIC)
