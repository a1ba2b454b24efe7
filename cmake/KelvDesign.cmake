# Build steps shared by the design and the tests' own small designs.

# kelv_layout_header(<design.json> <out_dir> <header_var> [DESIGN_DATA <file>])
# Generates <out_dir>/layout/<module>.h from the design data's item list and,
# with DESIGN_DATA, <file>: the design data stamped with its layout digest,
# which module code built against that header needs.
function(kelv_layout_header json out_dir header_var)
  cmake_parse_arguments(arg "" "DESIGN_DATA" "" ${ARGN})
  file(READ ${json} content)
  string(JSON module GET "${content}" module)
  set(header ${out_dir}/layout/${module}.h)
  set(make_dirs COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/layout)
  if(arg_DESIGN_DATA)
    get_filename_component(didat_dir ${arg_DESIGN_DATA} DIRECTORY)
    list(APPEND make_dirs COMMAND ${CMAKE_COMMAND} -E make_directory ${didat_dir})
  endif()
  add_custom_command(
    OUTPUT ${header} ${arg_DESIGN_DATA}
    ${make_dirs}
    COMMAND gen_layout ${json} ${header} ${arg_DESIGN_DATA}
    DEPENDS gen_layout ${json}
    COMMENT "Layout header of ${module}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
  set(${header_var} ${header} PARENT_SCOPE)
endfunction()

# kelv_didat_path(<design.json> <out_var>)
# The file the kernel reads for this design data: m_<n20>_<n10>.didat in the
# program's design-data folder, named after the registration name.
function(kelv_didat_path json out_var)
  file(READ ${json} content)
  string(JSON name GET "${content}" name)
  string(REGEX REPLACE "^work_" "" stem "${name}")
  set(${out_var} ${KELV_DIDAT_DIR}/${stem}.didat PARENT_SCOPE)
endfunction()

# kelv_yosys_netlist(<out.json> TOP <module> SOURCES <file.v>... [BLACKBOXES <file.v>...])
# Yosys turns the synthesizable Verilog of SOURCES into the word-level
# netlists (JSON) that the kernel simulates; BLACKBOXES are modules with
# processes, of which only the ports are read. Memories stay memory cells with
# combinational read ports; flip-flops stay plain, their enables and
# synchronous resets become multiplexers; a multiplexer input that is all x
# (don't care) gives way to the other.
#
# Yosys runs in the source root and reads each file by its path from there:
# cell names carry that path, so the netlist does not depend on where the
# checkout lies. Every path is quoted, since Yosys splits its commands at
# spaces.
function(kelv_yosys_netlist out)
  cmake_parse_arguments(arg "" "TOP" "SOURCES;BLACKBOXES" ${ARGN})
  find_program(YOSYS yosys REQUIRED)
  set(script)
  if(arg_BLACKBOXES)
    kelv_yosys_paths(blackboxes ${arg_BLACKBOXES})
    list(APPEND script "read_verilog -lib ${blackboxes}")
  endif()
  kelv_yosys_paths(sources ${arg_SOURCES})
  list(APPEND script
    "read_verilog ${sources}"
    "hierarchy -check -top ${arg_TOP}"
    "proc"
    "opt -nodffe -nosdff -mux_undef"
    "memory -nomap -nordff"
    "opt -nodffe -nosdff -mux_undef"
    "opt_clean -purge"
    "write_json -compat-int \"${out}\"")
  string(JOIN "$<SEMICOLON> " script ${script})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${YOSYS} -q -p "${script}"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DEPENDS ${arg_SOURCES} ${arg_BLACKBOXES}
    COMMENT "Netlist of ${arg_TOP}"
    VERBATIM)
endfunction()

# kelv_yosys_paths(<out_var> <file>...)
# The files' paths from the source root, each quoted, joined by spaces.
function(kelv_yosys_paths out_var)
  set(paths)
  foreach(file ${ARGN})
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${file})
    list(APPEND paths "\"${path}\"")
  endforeach()
  string(JOIN " " paths ${paths})
  set(${out_var} "${paths}" PARENT_SCOPE)
endfunction()
