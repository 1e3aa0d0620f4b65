# Installs the Development component into a fresh prefix and checks that
# every page of man/ lands in man3 as it is, and that every exported name
# (functions and objects alike) has a page there of its own name, a link to
# the page whose NAME section lists it: `man 3 <name>` finds it.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DMANDIR=<share/man>
#         -DPAGES_DIR=<man> -DEXPORTS=<exports.list> -P check_installed.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../man/man_pages.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../interface/exports_list.cmake)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component Development
                        --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install --component Development failed (${rc}):\n${out}")
endif()
set(man3 ${prefix}/${MANDIR}/man3)

set(errors "")
file(GLOB pages ${PAGES_DIR}/*.3)
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  if(IS_SYMLINK ${man3}/${name} OR NOT EXISTS ${man3}/${name})
    list(APPEND errors "${MANDIR}/man3/${name} is not installed as a file")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${page} ${man3}/${name}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND errors "${MANDIR}/man3/${name} differs from ${page}")
  endif()
endforeach()

plovikutils_read_exports(${EXPORTS} exports)
foreach(name IN LISTS exports_NAMES)
  set(entry ${man3}/${name}.3)
  if(NOT EXISTS ${entry})
    list(APPEND errors "${name} is exported but has no page or link ${MANDIR}/man3/${name}.3")
    continue()
  endif()
  file(REAL_PATH ${entry} target)
  plovikutils_man_names(${target} names)
  if(NOT name IN_LIST names)
    get_filename_component(target_name ${target} NAME)
    list(APPEND errors "${MANDIR}/man3/${name}.3 leads to ${target_name}, whose NAME does not list ${name}")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "manual pages installed in ${prefix}:\n  ${text}")
endif()
