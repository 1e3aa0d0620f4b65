# The export list's reader (plovikutils_read_exports) is the library build's
# own; this adds the header's side.
include(${CMAKE_CURRENT_LIST_DIR}/../../src/exports_list.cmake)

# Reads the names that the public header declares with PLOVIKUTILS_API, in
# order of declaration, into <var>.
function(plovikutils_read_header_names file var)
  file(STRINGS ${file} lines REGEX "PLOVIKUTILS_API")
  set(names "")
  foreach(line IN LISTS lines)
    # "PLOVIKUTILS_API char *ip_addr_str(", "extern PLOVIKUTILS_API char pool[96];"
    if(line MATCHES "^[^#/]*PLOVIKUTILS_API[^(\\[;]*[^A-Za-z0-9_(\\[;]([A-Za-z_][A-Za-z0-9_]*) *[(\\[;]")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${var} ${names} PARENT_SCOPE)
endfunction()
