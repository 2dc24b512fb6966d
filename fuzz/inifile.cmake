# The settings file "pl.ini" comes from outside: any bytes must parse, and a
# rewrite must keep what it read and never let a value make keys of its own.
pl_fuzzer(inifile
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/inifile.cpp
  LIBS pl_store
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/inifile
)
