# cmake -DSTAGE=... -DCONTENT=... -DTEXTCONV=... -P stage_packs.cmake
# Lays out the two pack trees: STAGE/base (everything but the hero) and
# STAGE/dynamic (data/anim), adding the layouts and texts from the sources.
file(REMOVE_RECURSE ${STAGE}/base ${STAGE}/dynamic)
file(COPY ${STAGE}/art/data DESTINATION ${STAGE}/base)
file(REMOVE_RECURSE ${STAGE}/base/data/anim)
file(MAKE_DIRECTORY ${STAGE}/dynamic/data)
file(COPY ${STAGE}/art/data/anim DESTINATION ${STAGE}/dynamic/data)
# Layouts and texts are written in UTF-8 and go into the packs in the game's
# 8-bit character set, Windows-1252 (TEXTCONV is canopy-text; it stops the
# build on a character the set lacks).
function(stage_texts from to)
  file(GLOB _files ${from}/*.ini)
  file(MAKE_DIRECTORY ${to})
  foreach(_f ${_files})
    get_filename_component(_n ${_f} NAME)
    execute_process(COMMAND ${TEXTCONV} ${_f} ${to}/${_n} RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "${_f} cannot be converted to Windows-1252")
    endif()
  endforeach()
endfunction()
if(EXISTS ${CONTENT}/ini)
  stage_texts(${CONTENT}/ini ${STAGE}/base/data/ini)
endif()
if(EXISTS ${CONTENT}/text)
  stage_texts(${CONTENT}/text ${STAGE}/base/data)
endif()
