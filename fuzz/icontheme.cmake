# An icon theme's index.theme comes from outside: any bytes must parse into
# folders that stay inside the theme, each once and no more than the limit,
# whose size rules give sane answers.
pl_fuzzer(icontheme
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/icontheme.cpp
  LIBS pl_themes
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/icontheme
)
