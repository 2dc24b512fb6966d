# A likeness cache file sits in the user's cache folder, where anything may
# have written it: any bytes must parse into a sound cache or none, without
# an allocation beyond what the bytes hold.
pl_fuzzer(likenesscache
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/likenesscache.cpp
  LIBS pl_similar
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/likenesscache
)
