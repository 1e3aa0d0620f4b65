# Included by tests/CMakeLists.txt when it builds the C++ tests for the
# host: the fuzz project is configured and built with clang into
# ${CMAKE_BINARY_DIR}/fuzz-build by the test fuzz.build, then every harness
# runs for a short while on a copy of its seed corpus: fuzz.<harness without
# fuzz_> (label fuzz). Without a clang that can link libFuzzer there are no
# fuzz tests.
find_program(PLOVIKUTILS_FUZZ_CLANG NAMES clang clang-14)
find_program(PLOVIKUTILS_FUZZ_CLANGXX NAMES clang++ clang++-14)
if(NOT PLOVIKUTILS_FUZZ_CLANG OR NOT PLOVIKUTILS_FUZZ_CLANGXX)
  message(STATUS "fuzz: no clang found, the fuzz tests are left out")
  return()
endif()

# clang alone is not enough: its libFuzzer and sanitizer runtimes come in a
# package of their own. Try linking an empty harness once.
if(NOT DEFINED PLOVIKUTILS_FUZZ_LINKS)
  set(probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(WRITE ${probe_dir}/probe.cpp
       "#include <cstddef>\n#include <cstdint>\n"
       "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t *, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${PLOVIKUTILS_FUZZ_CLANGXX} -fsanitize=fuzzer,address,undefined
            probe.cpp -o probe
    WORKING_DIRECTORY ${probe_dir}
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(PLOVIKUTILS_FUZZ_LINKS ON CACHE INTERNAL "clang links libFuzzer harnesses")
  else()
    set(PLOVIKUTILS_FUZZ_LINKS OFF CACHE INTERNAL "clang links libFuzzer harnesses")
  endif()
endif()
if(NOT PLOVIKUTILS_FUZZ_LINKS)
  message(STATUS "fuzz: ${PLOVIKUTILS_FUZZ_CLANGXX} cannot link libFuzzer "
                 "(libclang-rt-dev missing?), the fuzz tests are left out")
  return()
endif()

set(fuzz_build_dir ${CMAKE_BINARY_DIR}/fuzz-build)
set(tools ${PROJECT_SOURCE_DIR}/tests/tools)
add_test(NAME fuzz.build
  COMMAND sh ${tools}/fuzz_build.sh ${CMAKE_COMMAND} ${CMAKE_CURRENT_LIST_DIR} ${fuzz_build_dir}
          ${CMAKE_GENERATOR} "${CMAKE_MAKE_PROGRAM}" ${PLOVIKUTILS_FUZZ_CLANG}
          ${PLOVIKUTILS_FUZZ_CLANGXX} ${PLOVIKUTILS_WERROR})
set_tests_properties(fuzz.build PROPERTIES
  FIXTURES_SETUP plovikutils_fuzz_build
  LABELS fuzz
  TIMEOUT 900)

set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
function(plovikutils_fuzz_harness harness)
  string(REGEX REPLACE "^fuzz_" "" short_name ${harness})
  add_test(NAME fuzz.${short_name}
    COMMAND sh ${tools}/fuzz_run.sh ${fuzz_build_dir}/${harness} ${fuzz_dir}/corpus/${harness}
            ${CMAKE_BINARY_DIR}/fuzz-runs/${harness} 20)
  set_tests_properties(fuzz.${short_name} PROPERTIES
    FIXTURES_REQUIRED plovikutils_fuzz_build
    LABELS fuzz
    TIMEOUT 120)
endfunction()
include(${fuzz_dir}/harnesses.cmake)
