# What a cross build takes from the build host: the build-time generators of
# a native build, and the header-only JSON library.

set(KELV_HOST_BUILD_DIR "" CACHE PATH
  "Native build of this project whose generators run at build time")
set(host_tools ${KELV_HOST_BUILD_DIR}/kelv_host_tools.cmake)
if(NOT EXISTS ${host_tools})
  message(FATAL_ERROR "KELV_HOST_BUILD_DIR='${KELV_HOST_BUILD_DIR}': no native build there "
                      "(${host_tools} is missing); build one first")
endif()
# Imported under their own names, so the build steps run them unchanged.
include(${host_tools})

# nlohmann-json is header-only. Its folder is linked into a folder of its own:
# the host's include folder must not reach the cross compiler.
find_path(KELV_HOST_JSON_INCLUDE nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(json_include ${CMAKE_BINARY_DIR}/host_include)
file(MAKE_DIRECTORY ${json_include})
file(CREATE_LINK ${KELV_HOST_JSON_INCLUDE}/nlohmann ${json_include}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${json_include})
