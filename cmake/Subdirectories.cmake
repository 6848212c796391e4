# Adds every direct sub-folder of the current source folder that has a
# CMakeLists.txt of its own, in name order, so a new tool, test or benchmark
# folder needs no registration anywhere else.
function(add_each_subdirectory)
  file(GLOB _entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _entries)
  foreach(_dir IN LISTS _entries)
    if(IS_DIRECTORY ${_dir} AND EXISTS ${_dir}/CMakeLists.txt)
      add_subdirectory(${_dir})
    endif()
  endforeach()
endfunction()
