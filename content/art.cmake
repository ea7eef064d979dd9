# The game's images, fonts and animation tables, drawn by canopy-artgen into a
# staging tree; pack.cmake bundles them. Nothing here lands in data/ loose.
set(CANOPY_STAGE ${CMAKE_BINARY_DIR}/content-stage)
# Titles drawn into pictures are taken from the text files, once per language.
file(GLOB _art_texts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/text/*.ini)

add_custom_command(
  OUTPUT ${CANOPY_STAGE}/art/manifest.txt
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CANOPY_STAGE}/art
  COMMAND canopy-artgen ${CANOPY_STAGE}/art
  DEPENDS canopy-artgen ${_art_texts}
  COMMENT "Drawing the game's art"
  VERBATIM)
