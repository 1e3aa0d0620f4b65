# Reads src/exports.list, and writes the linker's version script from it, for
# the library's build and the test builds. The interface checks read the list
# with tests/tools/symbol_list.py, which keeps to the same rules.

# plovikutils_read_exports(<file> <prefix>)
# Sets <prefix>_NAMES (every name, in the list's order), <prefix>_NODES (the
# version nodes, oldest first), <prefix>_NAMES_<node> (the names of a node),
# <prefix>_NODE_<name>, and <prefix>_SIZE_<name> (empty for a function).
# A node is named PLOVIKUTILS_<major>.<minor> after the release that brought
# its names, so the nodes must rise, and none may be empty. Only blank lines
# and lines starting with "#" are skipped: anything else that is not a node
# or a name, an indented name included, stops the build, since a skipped
# name would be neither exported nor checked.
function(plovikutils_read_exports file prefix)
  # Comments go first, as a ";" in one would split it into list items. A ";"
  # elsewhere would split a line into items that each look well formed.
  file(STRINGS ${file} lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    if(line MATCHES ";")
      message(FATAL_ERROR "${file}: cannot read the line \"${line}\": it holds \";\" (an "
                          "unclosed \"[\" makes one of the lines after it), write one name to "
                          "a line")
    endif()
  endforeach()
  set(names "")
  set(nodes "")
  set(node "")
  set(node_version "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(line MATCHES "^\\[(PLOVIKUTILS_([0-9]+)\\.([0-9]+))\\][ \t]*$")
      if(node AND "${${prefix}_NAMES_${node}}" STREQUAL "")
        message(FATAL_ERROR "${file}: the node ${node} has no names")
      endif()
      set(node ${CMAKE_MATCH_1})
      set(version ${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
      if(node_version AND NOT version VERSION_GREATER node_version)
        message(FATAL_ERROR "${file}: the node ${node} follows a node of a later or the same release")
      endif()
      set(node_version ${version})
      list(APPEND nodes ${node})
      set(${prefix}_NAMES_${node} "")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*([0-9]*)[ \t]*$")
      message(FATAL_ERROR "${file}: cannot read the line \"${line}\": a line is a node "
                          "[PLOVIKUTILS_<major>.<minor>] or a name with its size if it is an "
                          "object, from the first column, or a comment starting with #")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(NOT node)
      message(FATAL_ERROR "${file}: ${name} comes before the first version node")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "${file}: ${name} is listed twice")
    endif()
    list(APPEND names ${name})
    list(APPEND ${prefix}_NAMES_${node} ${name})
    set(${prefix}_NODE_${name} ${node} PARENT_SCOPE)
    set(${prefix}_SIZE_${name} "${CMAKE_MATCH_2}" PARENT_SCOPE)
  endforeach()
  if(NOT node)
    message(FATAL_ERROR "${file}: no version node")
  elseif("${${prefix}_NAMES_${node}}" STREQUAL "")
    message(FATAL_ERROR "${file}: the node ${node} has no names")
  endif()
  foreach(node IN LISTS nodes)
    set(${prefix}_NAMES_${node} ${${prefix}_NAMES_${node}} PARENT_SCOPE)
  endforeach()
  set(${prefix}_NAMES ${names} PARENT_SCOPE)
  set(${prefix}_NODES ${nodes} PARENT_SCOPE)
endfunction()

# plovikutils_write_version_script(<exports.list> <output> [UNTIL <node>] [UNVERSIONED])
# One node of the script per node of the list, each inheriting from the one
# before, with everything else local. UNTIL stops after the given node, as a
# build of that release had it. UNVERSIONED writes the names in one anonymous
# node, as the builds before symbol versions had them: exported, but bound to
# no version. The file is rewritten only when its text changes, so the
# library is linked again only then.
function(plovikutils_write_version_script file output)
  cmake_parse_arguments(arg "UNVERSIONED" "UNTIL" "" ${ARGN})
  plovikutils_read_exports(${file} list)
  if(arg_UNTIL AND NOT arg_UNTIL IN_LIST list_NODES)
    message(FATAL_ERROR "${file} has no version node ${arg_UNTIL}")
  endif()

  set(script "")
  set(parent "")
  set(local "  local:\n    *;\n")
  foreach(node IN LISTS list_NODES)
    set(globals "")
    foreach(name IN LISTS list_NAMES_${node})
      string(APPEND globals "    ${name};\n")
    endforeach()
    if(arg_UNVERSIONED)
      string(APPEND script "${globals}")
    else()
      string(APPEND script "${node} {\n  global:\n${globals}${local}}${parent};\n")
      # One local: * is enough; the later nodes add names only.
      set(local "")
      set(parent " ${node}")
    endif()
    if(node STREQUAL arg_UNTIL)
      break()
    endif()
  endforeach()
  if(arg_UNVERSIONED)
    set(script "{\n  global:\n${script}${local}};\n")
  endif()
  file(CONFIGURE OUTPUT ${output} CONTENT "${script}" @ONLY)
endfunction()
