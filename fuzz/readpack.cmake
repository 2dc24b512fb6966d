# ReadPack over any bytes; the corpus holds small valid packs.
pl_fuzzer(readpack
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/readpack.cpp
  LIBS pl_packfile
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/readpack
)
foreach(t readpack readpack_replay)
  if(TARGET ${t})
    target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  endif()
endforeach()
