# Glyph files of every format over any bytes; the corpus holds small files of
# each (the first byte chooses the format and the glyph size).
pl_fuzzer(glyphimage
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glyphimage.cpp
  LIBS pl_glyphview
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/glyphimage
)
