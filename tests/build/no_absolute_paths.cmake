# Fails when a design-data file (.didat) below BINARY_DIR holds the absolute
# path of SOURCE_DIR or BINARY_DIR.
#
#   cmake -DSOURCE_DIR=<folder> -DBINARY_DIR=<folder> -P no_absolute_paths.cmake
cmake_minimum_required(VERSION 3.20)  # the search below follows no link (a Wine prefix links to /)
file(GLOB_RECURSE files "${BINARY_DIR}/*.didat")
if(NOT files)
  message(FATAL_ERROR "no design data below ${BINARY_DIR}")
endif()
foreach(file IN LISTS files)
  file(READ "${file}" content)
  foreach(folder "${SOURCE_DIR}" "${BINARY_DIR}")
    string(FIND "${content}" "${folder}" at)
    if(NOT at EQUAL -1)
      message(SEND_ERROR "${file} holds the absolute path ${folder}")
    endif()
  endforeach()
endforeach()
