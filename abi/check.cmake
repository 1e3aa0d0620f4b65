# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DBASELINE=<arch>.abi -DTYPES_BASELINE=<arch>-types.abi
#       -DABIDW=... -DABIDIFF=... [-DTOOLCHAIN_FILE=...] [-DC_COMPILER=...]
#       [-DCXX_COMPILER=...] [-DGENERATOR=...] [-DMAKE_PROGRAM=...] -P check.cmake
# The test abi.baseline: the library and the public types as built now
# against the committed baselines. abidiff's exit status is a bit field:
# 1 error, 2 usage error, 4 the ABI changed, 8 the change is incompatible.
# Any set bit fails: a changed return type or a smaller object sets only the
# change bit, and an added name fails too until the baselines are
# regenerated (README, "Changing the interface").
include(${CMAKE_CURRENT_LIST_DIR}/abi_dump.cmake)

set(fresh ${BINARY_DIR}/plovikutils.abi)
set(fresh_types ${BINARY_DIR}/plovikutils-types.abi)
plovikutils_abi_dump(
  SOURCE_DIR ${SOURCE_DIR} BINARY_DIR ${BINARY_DIR}
  OUTPUT ${fresh} TYPES_OUTPUT ${fresh_types}
  ABIDW ${ABIDW} TOOLCHAIN_FILE "${TOOLCHAIN_FILE}"
  C_COMPILER "${C_COMPILER}" CXX_COMPILER "${CXX_COMPILER}"
  GENERATOR "${GENERATOR}" MAKE_PROGRAM "${MAKE_PROGRAM}")

set(failures "")
foreach(pair "${BASELINE};${fresh}" "${TYPES_BASELINE};${fresh_types}")
  list(GET pair 0 baseline)
  list(GET pair 1 built)
  # No suppression file of the machine may hide a change.
  execute_process(COMMAND ${ABIDIFF} --no-default-suppression ${baseline} ${built}
                  RESULT_VARIABLE status)
  if(NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${ABIDIFF} did not run: ${status}")
  endif()
  if(status EQUAL 0)
    continue()
  endif()
  set(meaning "")
  foreach(bit_text "1;an error" "2;a usage error" "4;an ABI change" "8;an incompatible ABI change")
    list(GET bit_text 0 bit)
    list(GET bit_text 1 text)
    math(EXPR set "${status} & ${bit}")
    if(set)
      list(APPEND meaning "${text}")
    endif()
  endforeach()
  list(JOIN meaning ", " meaning)
  string(APPEND failures "abidiff ${baseline} ${built} exited with ${status} (${meaning}).\n")
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}"
    "If the change is deliberate and allowed (README, \"Changing the interface\"), "
    "regenerate the baselines with: cmake -P abi/update.cmake")
endif()
