pl_fuzzer(match
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/match.cpp
  LIBS pl_search
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/match)
