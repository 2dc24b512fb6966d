# A font file comes from outside: any bytes must give tables whose counts
# and code points stay within what a font can hold, or a clear refusal.
pl_fuzzer(fonttables
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fonttables.cpp
  LIBS pl_fonts
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fonttables
)
