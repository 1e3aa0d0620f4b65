# The library's dynamic symbol table against the export list.
#   cmake -DNM=<nm> -DLIBRARY=<so> -DEXPORTS=<exports.list> -P check_exports.cmake
# - every defined dynamic symbol is a listed name (or the marker of a listed
#   version node): no C++ name, no helper, none of the print service's names;
#   which node each name carries is check_symbol_versions.cmake's to test;
# - a listed data object is a data symbol of exactly its listed size, a listed
#   function is a code symbol (sizes are exact in sanitizer builds too: the
#   library keeps its exported names interposable, and AddressSanitizer adds
#   no redzone to an object that a program may replace);
# - every listed name is exported;
# - the library refers to no C++ runtime name (in a sanitizer build, where the
#   library is linked without -z defs, nothing else would catch it).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/exports_list.cmake)
foreach(var NM LIBRARY EXPORTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

plovikutils_read_exports(${EXPORTS} list)

execute_process(COMMAND ${NM} -D --defined-only -S --format=posix ${LIBRARY}
  OUTPUT_VARIABLE defined RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${err}")
endif()
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${LIBRARY}
  OUTPUT_VARIABLE undefined RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${err}")
endif()

set(errors "")
set(exported "")
string(REPLACE "\n" ";" defined_lines "${defined}")
foreach(line IN LISTS defined_lines)
  if(line STREQUAL "")
    continue()
  endif()
  # posix format: name[@[@]node] type value [size], value and size in hexadecimal
  if(NOT line MATCHES "^([^ @]+)(@[^ ]*)? ([A-Za-z]) ([0-9a-fA-F]*) ?([0-9a-fA-F]*)")
    list(APPEND errors "cannot read the nm line \"${line}\"")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  set(type ${CMAKE_MATCH_3})
  set(size_hex ${CMAKE_MATCH_5})
  # The linker marks each version node with an absolute symbol of its name.
  if(type STREQUAL "A" AND name IN_LIST list_NODES)
    continue()
  endif()
  if(name MATCHES "^_Z")
    list(APPEND errors "${name}: a decorated C++ name is exported")
    continue()
  endif()
  if(name MATCHES "^cmd_prt")
    list(APPEND errors "${name}: a name of the print service is exported")
    continue()
  endif()
  if(NOT name IN_LIST list_NAMES)
    list(APPEND errors "${name} (type ${type}) is exported but not in the export list")
    continue()
  endif()
  list(APPEND exported ${name})
  set(want_size "${list_SIZE_${name}}")
  if(want_size STREQUAL "")
    if(NOT type MATCHES "^[Tt]$")
      list(APPEND errors "${name}: listed as a function but has symbol type ${type}")
    endif()
  else()
    if(NOT type MATCHES "^[BbDdGgSs]$")
      list(APPEND errors "${name}: listed as a writable data object but has symbol type ${type}")
    endif()
    if(size_hex STREQUAL "")
      set(size 0)
    else()
      math(EXPR size "0x${size_hex}")
    endif()
    if(NOT size EQUAL want_size)
      list(APPEND errors "${name}: exported with ${size} bytes, listed with ${want_size}")
    endif()
  endif()
endforeach()

foreach(name IN LISTS list_NAMES)
  if(NOT name IN_LIST exported)
    list(APPEND errors "${name} is listed but not exported")
  endif()
endforeach()

string(REPLACE "\n" ";" undefined_lines "${undefined}")
foreach(line IN LISTS undefined_lines)
  if(line MATCHES "^((_Z|__cxa_|__gxx_|_Unwind_)[^ @]*)" AND NOT CMAKE_MATCH_1 STREQUAL "__cxa_finalize")
    list(APPEND errors "${CMAKE_MATCH_1}: the library refers to the C++ runtime")
  endif()
endforeach()

list(LENGTH exported count)
list(LENGTH list_NAMES listed)
message(STATUS "${count} of ${listed} listed names exported")
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()
