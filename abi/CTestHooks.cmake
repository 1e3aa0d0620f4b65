# Included by the top-level project when it builds the test suite: the test
# abi.baseline (label abi) builds the library once more, alone, with debug
# information and without sanitizers, under this build's compiler or
# toolchain, and compares its ABI with the committed baseline of its
# architecture, abi/x86_64.abi or abi/ppc32.abi, and likewise every type of
# the public header with abi/<arch>-types.abi (see tests/tools/abi_check.py).
#
# The baselines are made with gcc (tests/tools/abi_update.py). A clang build is held to the
# same files: abidiff compares types, layouts and sizes, not how each
# compiler writes its debug information, and a C interface that changed with
# the compiler would be a fault of its own.
if(NOT PLOVIKUTILS_BUILD_TESTS)
  return()
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(abi_target x86_64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(powerpc|ppc)$" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(abi_target ppc32)
else()
  message(STATUS "abi: no baseline for ${CMAKE_SYSTEM_PROCESSOR}, the ABI test is left out")
  return()
endif()

find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(PLOVIKUTILS_ABIDW abidw)
find_program(PLOVIKUTILS_ABIDIFF abidiff)
if(NOT PLOVIKUTILS_ABIDW OR NOT PLOVIKUTILS_ABIDIFF)
  message(FATAL_ERROR "abidw and abidiff are needed for the ABI test (Debian package abigail-tools)")
endif()

# The check configures a project of its own: hand it this build's generator
# only when that one is single-configuration.
set(abi_generator_args "")
if(CMAKE_GENERATOR MATCHES "^(Ninja|Unix Makefiles)$")
  set(abi_generator_args --generator ${CMAKE_GENERATOR} --make-program=${CMAKE_MAKE_PROGRAM})
endif()
add_test(NAME abi.baseline
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/tools/abi_check.py
          --cmake ${CMAKE_COMMAND} --abidw ${PLOVIKUTILS_ABIDW} --abidiff ${PLOVIKUTILS_ABIDIFF}
          --source-dir ${PROJECT_SOURCE_DIR} --binary-dir ${CMAKE_BINARY_DIR}/abi-check
          --baseline ${CMAKE_CURRENT_LIST_DIR}/${abi_target}.abi
          --types-baseline ${CMAKE_CURRENT_LIST_DIR}/${abi_target}-types.abi
          --toolchain-file=${CMAKE_TOOLCHAIN_FILE} --c-compiler=${CMAKE_C_COMPILER}
          --cxx-compiler=${CMAKE_CXX_COMPILER} ${abi_generator_args})
set_tests_properties(abi.baseline PROPERTIES LABELS abi TIMEOUT 300)
