# The library's run-time needs and relocations.
#   cmake -DREADELF=<readelf> -DLIBRARY=<so> -DALLOWED=<soname;...>
#         [-DPRINT_SERVICE=<print service library>] [-DSANITIZED=ON] -P check_needed.cmake
# NEEDED may name only the C library and the print service (in a sanitizer
# build also the sanitizer runtimes): no C++ runtime, no libgcc_s, no libm.
# And no text relocations, so the code pages stay shared between processes.
cmake_minimum_required(VERSION 3.25)
foreach(var READELF LIBRARY ALLOWED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

execute_process(COMMAND ${READELF} --dynamic --wide ${LIBRARY}
  OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "\\(SONAME\\)")
  message(FATAL_ERROR "${READELF} cannot read the dynamic section of ${LIBRARY}: ${err}")
endif()

# The print service is allowed under its own SONAME, whichever library it is.
if(PRINT_SERVICE)
  execute_process(COMMAND ${READELF} --dynamic --wide ${PRINT_SERVICE}
    OUTPUT_VARIABLE service RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 AND service MATCHES "\\(SONAME\\)[^[]*\\[([^]]+)\\]")
    list(APPEND ALLOWED ${CMAKE_MATCH_1})
  else()
    get_filename_component(service_name ${PRINT_SERVICE} NAME)
    list(APPEND ALLOWED ${service_name})
  endif()
endif()

set(errors "")
set(needed "")
string(REPLACE "\n" ";" lines "${dynamic}")
foreach(line IN LISTS lines)
  if(line MATCHES "\\(NEEDED\\)[^[]*\\[([^]]+)\\]")
    set(lib ${CMAKE_MATCH_1})
    list(APPEND needed ${lib})
    if(lib IN_LIST ALLOWED)
    elseif(SANITIZED AND lib MATCHES "^lib(asan|ubsan)\\.so(\\.[0-9]+)*$")
    else()
      list(APPEND errors "needs ${lib}")
    endif()
  endif()
  if(line MATCHES "TEXTREL")
    list(APPEND errors "has text relocations: ${line}")
  endif()
endforeach()
list(JOIN needed ", " needed_text)
message(STATUS "NEEDED: ${needed_text}")
if(errors)
  list(JOIN ALLOWED ", " allowed_text)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "${LIBRARY} (may need only ${allowed_text}):\n  ${text}")
endif()
