# PL_BUILD_ID: what --version names besides the version, the commit the tree
# was configured at (git describe) and the date (SOURCE_DATE_EPOCH when set),
# or the date alone outside a git checkout. A new commit reconfigures, so the
# identifier follows the tree.
string(TIMESTAMP pl_build_date "%Y-%m-%d" UTC)
set(PL_BUILD_ID "${pl_build_date}")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --tags
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE pl_describe OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE pl_git_failed ERROR_QUIET)
  if(NOT pl_git_failed AND pl_describe)
    set(PL_BUILD_ID "${pl_describe}, ${pl_build_date}")
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE pl_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(moved HEAD logs/HEAD)
      if(EXISTS ${pl_git_dir}/${moved})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pl_git_dir}/${moved})
      endif()
    endforeach()
  endif()
endif()

# BuildInfo.h (PL_VERSION, PL_BUILD_ID) for the targets that name the build.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.h
               @ONLY)
set(PL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
