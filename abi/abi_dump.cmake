# plovikutils_abi_dump(SOURCE_DIR <dir> BINARY_DIR <dir> OUTPUT <file> TYPES_OUTPUT <file>
#                      ABIDW <abidw> [TOOLCHAIN_FILE <file>] [C_COMPILER <cc>]
#                      [CXX_COMPILER <c++>] [GENERATOR <generator>] [MAKE_PROGRAM <program>])
# Builds the shared library alone in a fresh BINARY_DIR/library, optimised as
# shipped, with debug information and without sanitizers (their runtime
# references would show up as interface), and writes its ABI with abidw to
# OUTPUT. Then does the same for abi/types (every type of the public header,
# also those no exported function passes) into TYPES_OUTPUT. The baselines
# and the check both come through here, so they are always made the same way.
#
# The written files must not depend on where the tree is checked out: source
# paths are mapped to relative ones in the debug information, and abidw
# leaves out the corpus path, the compilation folders and source locations.
# Only interfaces that leave the shared object are written, so internal
# helpers and the C library's declarations seen by the sources stay out.

function(plovikutils_abi_dump)
  cmake_parse_arguments(arg ""
    "SOURCE_DIR;BINARY_DIR;OUTPUT;TYPES_OUTPUT;ABIDW;TOOLCHAIN_FILE;C_COMPILER;CXX_COMPILER;GENERATOR;MAKE_PROGRAM"
    "" ${ARGN})
  foreach(required SOURCE_DIR BINARY_DIR OUTPUT TYPES_OUTPUT ABIDW)
    if(NOT arg_${required})
      message(FATAL_ERROR "plovikutils_abi_dump: ${required} is required")
    endif()
  endforeach()
  if(NOT arg_GENERATOR)
    find_program(ninja NAMES ninja ninja-build)
    if(ninja)
      set(arg_GENERATOR Ninja)
    else()
      set(arg_GENERATOR "Unix Makefiles")
    endif()
  endif()

  # Nothing from the calling shell may change the flags of these builds.
  foreach(variable CC CXX CFLAGS CXXFLAGS CPPFLAGS LDFLAGS CMAKE_TOOLCHAIN_FILE
                   CMAKE_BUILD_TYPE CMAKE_GENERATOR CMAKE_EXPORT_COMPILE_COMMANDS)
    unset(ENV{${variable}})
  endforeach()

  # The last matching prefix map wins: sources generated in the build folder
  # are named from there.
  set(prefix_maps "-fdebug-prefix-map=${arg_SOURCE_DIR}/= -fdebug-prefix-map=${arg_BINARY_DIR}/=")
  set(common_args
    -G ${arg_GENERATOR} --no-warn-unused-cli
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_C_FLAGS=${prefix_maps}"
    "-DCMAKE_CXX_FLAGS=${prefix_maps}")
  if(arg_MAKE_PROGRAM)
    list(APPEND common_args -DCMAKE_MAKE_PROGRAM=${arg_MAKE_PROGRAM})
  endif()
  if(arg_TOOLCHAIN_FILE)
    list(APPEND common_args -DCMAKE_TOOLCHAIN_FILE=${arg_TOOLCHAIN_FILE})
  endif()
  if(arg_C_COMPILER)
    list(APPEND common_args -DCMAKE_C_COMPILER=${arg_C_COMPILER})
  endif()
  if(arg_CXX_COMPILER)
    list(APPEND common_args -DCMAKE_CXX_COMPILER=${arg_CXX_COMPILER})
  endif()

  _plovikutils_abi_build(${arg_SOURCE_DIR} ${arg_BINARY_DIR}/library plovikutils
    ${common_args}
    -DPLOVIKUTILS_BUILD_TESTS=OFF
    -DPLOVIKUTILS_BUILD_EXAMPLES=OFF
    -DPLOVIKUTILS_BUILD_BENCH=OFF
    -DPLOVIKUTILS_SANITIZE=OFF
    -DPLOVIKUTILS_SANITIZE_THREAD=OFF)
  _plovikutils_abi_write(${arg_ABIDW} ${arg_BINARY_DIR}/library/src libplovikutils ${arg_OUTPUT})

  _plovikutils_abi_build(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/types ${arg_BINARY_DIR}/types
    plovikutils_public_types
    ${common_args}
    -DPLOVIKUTILS_HEADER=${arg_SOURCE_DIR}/include/plovikutils.h)
  _plovikutils_abi_write(${arg_ABIDW} ${arg_BINARY_DIR}/types libplovikutils_public_types
    ${arg_TYPES_OUTPUT})
endfunction()

function(_plovikutils_abi_build source_dir binary_dir target)
  file(REMOVE_RECURSE ${binary_dir})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${source_dir} -B ${binary_dir} ${ARGN}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${binary_dir} --target ${target}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(_plovikutils_abi_write abidw folder name output)
  # The file itself, not the SONAME link.
  file(GLOB library ${folder}/${name}.so.*.*.*)
  if(NOT library)
    file(GLOB library ${folder}/${name}.so)
  endif()
  list(LENGTH library count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one ${name}.so in ${folder}, found: ${library}")
  endif()
  get_filename_component(output_dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${output_dir})
  execute_process(
    COMMAND ${abidw}
            --exported-interfaces-only
            --no-corpus-path --no-comp-dir-path --no-show-locs
            --type-id-style hash
            --out-file ${output} ${library}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
