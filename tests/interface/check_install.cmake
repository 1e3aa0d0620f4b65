# Installs the build into a fresh prefix and builds a C caller against the
# installed tree alone, once through pkg-config and once through
# find_package(plovikutils CONFIG), then runs both.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DCALLER_DIR=<caller sources>
#         -DLIBDIR=<lib> -DINCLUDEDIR=<include> -DVERSION=<x.y.z> -DSOVERSION=<n>
#         -DHEADER=<plovikutils.h> -DC_COMPILER=<cc> -DPKG_CONFIG=<pkg-config>
#         -DREADELF=<readelf> -DGENERATOR=<generator> [-DMAKE_PROGRAM=<ninja>]
#         [-DLINK_FLAGS=<flags>] -P check_install.cmake
# LINK_FLAGS carries the sanitizer runtimes when the installed library is a
# sanitizer build; the caller itself is compiled without instrumentation.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR WORK_DIR CALLER_DIR LIBDIR INCLUDEDIR VERSION SOVERSION HEADER
            C_COMPILER PKG_CONFIG READELF GENERATOR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "" OR "${${var}}" MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "${var} is not set (is the tool installed?)")
  endif()
endforeach()
separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${what} failed (${rc}):\n${command}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The layout: headers, each library behind its SONAME and development links.
set(errors "")
foreach(header plovikutils.h cmd_prt.h)
  if(NOT EXISTS ${prefix}/${INCLUDEDIR}/${header})
    list(APPEND errors "${INCLUDEDIR}/${header} is not installed")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${HEADER}
                        ${prefix}/${INCLUDEDIR}/plovikutils.h RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  list(APPEND errors "the installed plovikutils.h differs from ${HEADER}")
endif()
foreach(lib plovikutils cmdprt)
  set(dev ${prefix}/${LIBDIR}/lib${lib}.so)
  if(lib STREQUAL "cmdprt")
    set(soname lib${lib}.so.1)
    set(real lib${lib}.so.1.0.0)
  else()
    set(soname lib${lib}.so.${SOVERSION})
    set(real lib${lib}.so.${VERSION})
  endif()
  if(NOT IS_SYMLINK ${dev})
    list(APPEND errors "${LIBDIR}/lib${lib}.so is not a link")
    continue()
  endif()
  file(READ_SYMLINK ${dev} target)
  if(NOT target STREQUAL soname)
    list(APPEND errors "${LIBDIR}/lib${lib}.so points to ${target}, not ${soname}")
  endif()
  set(so ${prefix}/${LIBDIR}/${soname})
  if(NOT IS_SYMLINK ${so})
    list(APPEND errors "${LIBDIR}/${soname} is not a link")
    continue()
  endif()
  file(READ_SYMLINK ${so} target)
  if(NOT target STREQUAL real)
    list(APPEND errors "${LIBDIR}/${soname} points to ${target}, not ${real}")
  endif()
  if(IS_SYMLINK ${prefix}/${LIBDIR}/${real} OR NOT EXISTS ${prefix}/${LIBDIR}/${real})
    list(APPEND errors "${LIBDIR}/${real} is not a file")
    continue()
  endif()
  execute_process(COMMAND ${READELF} --dynamic --wide ${prefix}/${LIBDIR}/${real}
                  OUTPUT_VARIABLE dynamic)
  if(NOT dynamic MATCHES "\\(SONAME\\)[^[]*\\[${soname}\\]")
    list(APPEND errors "${LIBDIR}/${real} does not carry the SONAME ${soname}")
  endif()
  if(dynamic MATCHES "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]*)\\]")
    list(APPEND errors "${LIBDIR}/${real} keeps the search path ${CMAKE_MATCH_2}")
  endif()
endforeach()
foreach(file ${LIBDIR}/pkgconfig/plovikutils.pc
             ${LIBDIR}/cmake/plovikutils/plovikutilsConfig.cmake
             ${LIBDIR}/cmake/plovikutils/plovikutilsConfigVersion.cmake
             ${LIBDIR}/cmake/plovikutils/plovikutilsTargets.cmake)
  if(NOT EXISTS ${prefix}/${file})
    list(APPEND errors "${file} is not installed")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "install layout in ${prefix}:\n  ${text}")
endif()

# From here on only the installed tree is on any search path (its libraries
# keep no run path into the build, checked above).
set(run_env ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/${LIBDIR})
set(want_output "10.0.0.0/8 via 192.168.1.1:1f")

# pkg-config, looking at the installed tree only.
set(pc_env ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${prefix}/${LIBDIR}/pkgconfig
           PKG_CONFIG_PATH=)
run("pkg-config --modversion" ${pc_env} ${PKG_CONFIG} --modversion plovikutils)
string(STRIP "${run_output}" pc_version)
if(NOT pc_version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version ${pc_version}, not ${VERSION}")
endif()
run("pkg-config --cflags" ${pc_env} ${PKG_CONFIG} --cflags plovikutils)
separate_arguments(pc_cflags UNIX_COMMAND "${run_output}")
run("pkg-config --libs" ${pc_env} ${PKG_CONFIG} --libs plovikutils)
separate_arguments(pc_libs UNIX_COMMAND "${run_output}")
if(NOT "-lplovikutils" IN_LIST pc_libs)
  message(FATAL_ERROR "pkg-config --libs gives no -lplovikutils: ${pc_libs}")
endif()
run("building the caller with pkg-config"
    ${C_COMPILER} -std=c99 -Wall -Wextra -Wpedantic -Werror ${pc_cflags}
    ${CALLER_DIR}/caller.c ${pc_libs} ${link_flags} -o ${WORK_DIR}/caller_pc)
run("the pkg-config caller" ${run_env} ${WORK_DIR}/caller_pc)
if(NOT run_output MATCHES "${want_output}")
  message(FATAL_ERROR "the pkg-config caller printed:\n${run_output}")
endif()

# find_package in the caller's own CMake project.
set(make_program "")
if(MAKE_PROGRAM)
  set(make_program -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
run("configuring the CMake caller"
    ${CMAKE_COMMAND} -S ${CALLER_DIR} -B ${WORK_DIR}/caller-build -G ${GENERATOR}
    ${make_program} -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_PREFIX_PATH=${prefix} -DEXPECTED_PREFIX=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
run("building the CMake caller" ${CMAKE_COMMAND} --build ${WORK_DIR}/caller-build)
run("the CMake caller" ${run_env} ${WORK_DIR}/caller-build/caller)
if(NOT run_output MATCHES "${want_output}")
  message(FATAL_ERROR "the CMake caller printed:\n${run_output}")
endif()
message(STATUS "installed tree in ${prefix} serves both callers")
