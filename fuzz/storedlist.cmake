# A stored list's Count comes from outside: it must never make a list much
# longer than the items the file holds.
pl_fuzzer(storedlist
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/storedlist.cpp
  LIBS pl_store
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/storedlist
)
