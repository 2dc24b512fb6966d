pl_fuzzer(splitter
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/splitter.cpp
  LIBS pl_search
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/splitter)
