# Fails when a design-data file (.didat) that the build made, those in
# DIDAT_DIR, holds the absolute path of SOURCE_DIR or BINARY_DIR. (Only the
# build's own: the copies that other tests make and remove while this one
# runs are not read.)
#
#   cmake -DSOURCE_DIR=<folder> -DBINARY_DIR=<folder> -DDIDAT_DIR=<folder> -P no_absolute_paths.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB files "${DIDAT_DIR}/*.didat")
if(NOT files)
  message(FATAL_ERROR "no design data in ${DIDAT_DIR}")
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
