# The consistency check and the image-list export over the glyphs of any
# bytes read as a pack; the corpus holds small packs, some with findings.
pl_fuzzer(checkpack
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/checkpack.cpp
  LIBS pl_glyphset
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/checkpack
)
