# What a cross build takes from the build host: the build-time generators of
# a native build.

set(KELV_HOST_BUILD_DIR "" CACHE PATH
  "Native build of this project whose generators run at build time")
set(host_tools ${KELV_HOST_BUILD_DIR}/kelv_host_tools.cmake)
if(NOT EXISTS ${host_tools})
  message(FATAL_ERROR "KELV_HOST_BUILD_DIR='${KELV_HOST_BUILD_DIR}': no native build there "
                      "(${host_tools} is missing); build one first")
endif()
# Imported under their own names, so the build steps run them unchanged.
include(${host_tools})

