# Packs the staged art with the layouts (content/ini -> data/ini) and texts
# (content/text -> data) into data/base.pk; the hero (data/anim) goes into
# data/dynamic.pk, which the game opens only while it loads the hero.
file(GLOB _pack_sources CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/ini/*.ini ${CMAKE_CURRENT_SOURCE_DIR}/text/*.ini)

# Large, well-compressing entries are stored as .zz: the board background and
# the UI images, layouts and texts, and the hero's strips.
set(_base_z -z "data/ui/*.tga" -z "data/ini/*" -z "data/*.ini" -z "data/minileaf/*.ini")
set(_dyn_z -z "data/anim/*")

add_custom_command(
  OUTPUT ${CANOPY_DATA_DIR}/base.pk ${CANOPY_DATA_DIR}/dynamic.pk
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${CANOPY_STAGE} -DCONTENT=${CMAKE_CURRENT_SOURCE_DIR}
          -DTEXTCONV=$<TARGET_FILE:canopy-text>
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/stage_packs.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CANOPY_DATA_DIR}
  COMMAND canopy-pack build ${CANOPY_DATA_DIR}/base.pk ${CANOPY_STAGE}/base ${_base_z}
  COMMAND canopy-pack build ${CANOPY_DATA_DIR}/dynamic.pk ${CANOPY_STAGE}/dynamic ${_dyn_z}
  DEPENDS ${CANOPY_STAGE}/art/manifest.txt canopy-pack canopy-text ${_pack_sources}
          ${CMAKE_CURRENT_SOURCE_DIR}/cmake/stage_packs.cmake
  COMMENT "Packing data/base.pk and data/dynamic.pk"
  VERBATIM)
canopy_data_output(${CANOPY_DATA_DIR}/base.pk ${CANOPY_DATA_DIR}/dynamic.pk)
