# Checked builds.
#
# KELV_SANITIZE: everything is built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report stops the program.
# KELV_CHECKED: the kernel's assertions (KELV_ASSERT, kernel/check.h) are
# on; the sanitizer and fuzz builds turn it on.
# KELV_FUZZ (clang, with KELV_SANITIZE): everything also carries libFuzzer's
# coverage, and tests/fuzz builds its fuzz target.
option(KELV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KELV_FUZZ "Build the libFuzzer target of the design-data reader (clang)" OFF)
option(KELV_CHECKED "Turn the kernel's assertions on" OFF)
if(KELV_SANITIZE)
  set(KELV_CHECKED ON)
endif()
if(KELV_CHECKED)
  add_compile_definitions(KELV_CHECKED)
endif()

if(KELV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The instrumentation makes GCC report uninitialized values in std::regex
    # and std::function that are not; the Release build keeps the warning.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

if(KELV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELV_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  if(NOT KELV_SANITIZE)
    message(FATAL_ERROR "KELV_FUZZ needs KELV_SANITIZE: a fuzz run stops at sanitizer reports")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
