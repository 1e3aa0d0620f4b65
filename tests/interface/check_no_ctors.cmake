# The library's own objects run no code at load or unload: no global
# constructors or destructors (dynamic initialisation, static objects with
# destructors, constructor/destructor attributes).
#   cmake -DREADELF=<readelf> -DNM=<nm> -DOBJECTS=<file listing objects>
#         [-DSANITIZED=ON] -P check_no_ctors.cmake
# A sanitizer build registers its own module constructors in prioritised
# .init_array.NNNNN sections; there only the unprioritised sections and the
# compiler's _GLOBAL__sub_I_ functions count.
cmake_minimum_required(VERSION 3.25)
foreach(var READELF NM OBJECTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(STRINGS ${OBJECTS} objects)
if(NOT objects)
  message(FATAL_ERROR "${OBJECTS} lists no object files")
endif()
if(SANITIZED)
  set(section_regex "^\\.(init_array|fini_array|preinit_array|ctors|dtors)$")
else()
  set(section_regex "^\\.(init_array|fini_array|preinit_array|ctors|dtors)(\\.[0-9]+)?$")
endif()

set(errors "")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${READELF} --section-headers --wide ${object}
    OUTPUT_VARIABLE sections RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT sections MATCHES "\\.text")
    list(APPEND errors "${READELF} cannot read ${object}: ${err}")
    continue()
  endif()
  string(REPLACE "\n" ";" lines "${sections}")
  foreach(line IN LISTS lines)
    # "  [ 6] .init_array  INIT_ARRAY ..."
    if(line MATCHES "^ *\\[ *[0-9]+\\] +([^ ]+)")
      set(section ${CMAKE_MATCH_1})
      if(section MATCHES "${section_regex}")
        list(APPEND errors "${object}: section ${section}")
      endif()
    endif()
  endforeach()

  execute_process(COMMAND ${NM} --format=posix ${object}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(APPEND errors "${NM} cannot read ${object}: ${err}")
    continue()
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(_GLOBAL__sub_[ID]_[^ ]*) ")
      list(APPEND errors "${object}: static initialisation function ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^(__cxa_atexit|__cxa_guard_acquire|atexit)(@[^ ]*)? U")
      list(APPEND errors "${object}: refers to ${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

list(LENGTH objects count)
message(STATUS "${count} objects read")
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "code that runs at load time:\n  ${text}")
endif()
