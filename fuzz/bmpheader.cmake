# Any bytes as a BMP file whose headers may vouch that it decodes; the corpus
# holds plain glyph strips of each depth, which the headers vouch for.
pl_fuzzer(bmpheader
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bmpheader.cpp
  LIBS pl_files
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/bmpheader
)
