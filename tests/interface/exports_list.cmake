# Reads the export list: one name to a line, data objects followed by their
# size in bytes. Sets <prefix>_NAMES, and <prefix>_SIZE_<name> for objects.
function(plovikutils_read_exports file prefix)
  file(STRINGS ${file} lines REGEX "^[A-Za-z_]")
  set(names "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*([0-9]*)[ \t]*$")
      message(FATAL_ERROR "${file}: cannot read the line \"${line}\"")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(name IN_LIST names)
      message(FATAL_ERROR "${file}: ${name} is listed twice")
    endif()
    list(APPEND names ${name})
    set(${prefix}_SIZE_${name} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_NAMES ${names} PARENT_SCOPE)
endfunction()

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
