# cmake -DSTAGE=... -DCONTENT=... -P stage_packs.cmake
# Lays out the two pack trees: STAGE/base (everything but the hero) and
# STAGE/dynamic (data/anim), adding the layouts and texts from the sources.
file(REMOVE_RECURSE ${STAGE}/base ${STAGE}/dynamic)
file(COPY ${STAGE}/art/data DESTINATION ${STAGE}/base)
file(REMOVE_RECURSE ${STAGE}/base/data/anim)
file(MAKE_DIRECTORY ${STAGE}/dynamic/data)
file(COPY ${STAGE}/art/data/anim DESTINATION ${STAGE}/dynamic/data)
if(EXISTS ${CONTENT}/ini)
  file(COPY ${CONTENT}/ini/ DESTINATION ${STAGE}/base/data/ini FILES_MATCHING PATTERN "*.ini")
endif()
if(EXISTS ${CONTENT}/text)
  file(COPY ${CONTENT}/text/ DESTINATION ${STAGE}/base/data FILES_MATCHING PATTERN "*.ini")
endif()
