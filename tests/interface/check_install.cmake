# Installs the build component by component and as a whole, moves the whole
# tree, and builds a C caller against the moved tree alone: through
# pkg-config, by hand, and through find_package(plovikutils CONFIG). Every
# caller runs without LD_LIBRARY_PATH, from its build tree and (the CMake one)
# from its own install tree. Then the library is built again as for the
# device, against a print service that models the platform's own in a system
# folder, and the callers are built and run against that install too.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<sources> -DWORK_DIR=<scratch>
#         -DCALLER_DIR=<caller sources> -DLIBDIR=<lib> -DINCLUDEDIR=<include>
#         -DVERSION=<x.y.z> -DSOVERSION=<n> -DHEADER=<plovikutils.h>
#         -DC_COMPILER=<cc> -DCXX_COMPILER=<c++> -DPKG_CONFIG=<pkg-config>
#         -DREADELF=<readelf> -DGENERATOR=<generator> [-DMAKE_PROGRAM=<ninja>]
#         [-DUNSHARE=<unshare>] [-DLINK_FLAGS=<flags>] -P check_install.cmake
# LINK_FLAGS carries the sanitizer runtimes when the installed library is a
# sanitizer build; the caller itself is compiled without instrumentation.
# The system folder is modelled in a user and mount namespace of the test's
# own (unshare), where the print service is laid over /usr/lib; without
# unshare that part is skipped.
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR CALLER_DIR LIBDIR INCLUDEDIR VERSION SOVERSION
            HEADER C_COMPILER CXX_COMPILER PKG_CONFIG READELF GENERATOR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "" OR "${${var}}" MATCHES "-NOTFOUND$")
    message(FATAL_ERROR "${var} is not set (is the tool installed?)")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${what} failed (${rc}):\n${command}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# Sets <var> to the files and links below <dir>, relative to it.
function(installed_files dir var)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(${var} "${files}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(errors "")

# Components: what each one holds, and what it must never hold.
set(lib_real ${LIBDIR}/libplovikutils.so.${VERSION})
set(lib_soname ${LIBDIR}/libplovikutils.so.${SOVERSION})
set(cmake_dir ${LIBDIR}/cmake/plovikutils)
set(Runtime_wants ${lib_real} ${lib_soname})
set(Development_wants ${INCLUDEDIR}/plovikutils.h ${LIBDIR}/libplovikutils.so
    ${LIBDIR}/pkgconfig/plovikutils.pc ${cmake_dir}/plovikutilsConfig.cmake
    ${cmake_dir}/plovikutilsConfigVersion.cmake ${cmake_dir}/plovikutilsTargets.cmake)
set(PrintServiceStandIn_wants ${LIBDIR}/libcmdprt.so.1.0.0 ${LIBDIR}/libcmdprt.so.1
    ${LIBDIR}/libcmdprt.so ${INCLUDEDIR}/cmd_prt.h ${cmake_dir}/plovikutilsStandInTargets.cmake)
set(stand_in_pattern "cmdprt|cmd_prt|StandIn")
foreach(component Runtime Development PrintServiceStandIn Unspecified)
  set(dir ${WORK_DIR}/components/${component})
  run("cmake --install --component ${component}"
      ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${dir} --component ${component})
  installed_files(${dir} files)
  foreach(file IN LISTS ${component}_wants)
    if(NOT file IN_LIST files)
      list(APPEND errors "component ${component} lacks ${file}")
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(component STREQUAL "Runtime" AND NOT file IN_LIST Runtime_wants)
      list(APPEND errors "component Runtime holds ${file}")
    elseif(component STREQUAL "Development" AND (file MATCHES "${stand_in_pattern}"
           OR file STREQUAL lib_real OR file STREQUAL lib_soname))
      list(APPEND errors "component Development holds ${file}")
    elseif(component STREQUAL "PrintServiceStandIn" AND NOT file MATCHES "${stand_in_pattern}")
      list(APPEND errors "component PrintServiceStandIn holds ${file}")
    elseif(component STREQUAL "Unspecified")
      list(APPEND errors "${file} is installed without a component")
    endif()
  endforeach()
endforeach()
set(platform_root ${WORK_DIR}/components/PrintServiceStandIn)

# The whole tree, installed in one place and used from another: nothing in it
# may depend on where it was installed.
set(staged ${WORK_DIR}/staged)
set(prefix ${WORK_DIR}/moved)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staged})
file(RENAME ${staged} ${prefix})

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${HEADER}
                        ${prefix}/${INCLUDEDIR}/plovikutils.h RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  list(APPEND errors "the installed plovikutils.h differs from ${HEADER}")
endif()

# Each library behind its SONAME and development links; the library looks
# for the stand-in beside itself, and neither keeps a path into the build.
function(check_library lib soname real want_runpath)
  set(errors "")
  set(dev ${root}/${LIBDIR}/lib${lib}.so)
  set(so ${root}/${LIBDIR}/${soname})
  if(NOT IS_SYMLINK ${dev} OR NOT IS_SYMLINK ${so})
    set(errors "${LIBDIR}/lib${lib}.so or ${LIBDIR}/${soname} is not a link")
  else()
    file(READ_SYMLINK ${dev} target)
    if(NOT target STREQUAL soname)
      list(APPEND errors "${LIBDIR}/lib${lib}.so points to ${target}, not ${soname}")
    endif()
    file(READ_SYMLINK ${so} target)
    if(NOT target STREQUAL real)
      list(APPEND errors "${LIBDIR}/${soname} points to ${target}, not ${real}")
    endif()
  endif()
  if(IS_SYMLINK ${root}/${LIBDIR}/${real} OR NOT EXISTS ${root}/${LIBDIR}/${real})
    list(APPEND errors "${LIBDIR}/${real} is not a file")
  else()
    execute_process(COMMAND ${READELF} --dynamic --wide ${root}/${LIBDIR}/${real}
                    OUTPUT_VARIABLE dynamic)
    if(NOT dynamic MATCHES "\\(SONAME\\)[^[]*\\[${soname}\\]")
      list(APPEND errors "${LIBDIR}/${real} does not carry the SONAME ${soname}")
    endif()
    set(runpath "")
    if(dynamic MATCHES "\\((RUNPATH|RPATH)\\)[^[]*\\[([^]]*)\\]")
      set(runpath "${CMAKE_MATCH_2}")
    endif()
    if(NOT runpath STREQUAL want_runpath)
      list(APPEND errors
           "${LIBDIR}/${real} has the run path \"${runpath}\", not \"${want_runpath}\"")
    endif()
  endif()
  set(library_errors "${errors}" PARENT_SCOPE)
endfunction()

# The text files of the package must not name the machine's folders.
function(check_no_build_paths)
  set(errors "")
  file(GLOB_RECURSE texts ${root}/${LIBDIR}/pkgconfig/* ${root}/${LIBDIR}/cmake/*)
  foreach(file IN LISTS texts)
    file(READ ${file} text)
    foreach(path ${BUILD_DIR} ${SOURCE_DIR} ${WORK_DIR})
      string(FIND "${text}" "${path}" at)
      if(NOT at EQUAL -1)
        file(RELATIVE_PATH name ${root} ${file})
        list(APPEND errors "${name} names ${path}")
      endif()
    endforeach()
  endforeach()
  set(path_errors "${errors}" PARENT_SCOPE)
endfunction()

set(root ${prefix})
check_library(plovikutils libplovikutils.so.${SOVERSION} libplovikutils.so.${VERSION} "$ORIGIN")
list(APPEND errors ${library_errors})
check_library(cmdprt libcmdprt.so.1 libcmdprt.so.1.0.0 "")
list(APPEND errors ${library_errors})
check_no_build_paths()
list(APPEND errors ${path_errors})
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "installed tree:\n  ${text}")
endif()

# From here on nothing but the installed tree and the program's own run path
# tells the loader where the libraries are.
set(run_env ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH)
set(want_output "10.0.0.0/8 via 192.168.1.1:1f")
set(make_program "")
if(MAKE_PROGRAM)
  set(make_program -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()

# Builds the caller against the tree at <root> through pkg-config, by hand
# and through the CMake package, into <out>, and runs each with <wrapper>
# before it. <rpath> is the caller's own run path (empty: the library is in
# a system folder).
function(check_callers out rpath flags)
  set(wrapper ${ARGN})
  separate_arguments(flag_list UNIX_COMMAND "${flags}")
  file(MAKE_DIRECTORY ${out})
  set(own_rpath "")
  if(rpath)
    set(own_rpath "-Wl,-rpath,${rpath}")
  endif()

  set(pc_env ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${root}/${LIBDIR}/pkgconfig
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

  set(warnings -std=c99 -Wall -Wextra -Wpedantic -Werror)
  run("building the caller with pkg-config" ${wrapper}
      ${C_COMPILER} ${warnings} ${pc_cflags} ${CALLER_DIR}/caller.c ${pc_libs} ${own_rpath}
      ${flag_list} -o ${out}/caller_pc)
  # By hand, with no help for the linker to find the print service: it
  # follows the library's own needs.
  run("building the caller by hand" ${wrapper}
      ${C_COMPILER} ${warnings} -I${root}/${INCLUDEDIR} ${CALLER_DIR}/caller.c
      -L${root}/${LIBDIR} -lplovikutils ${own_rpath} ${flag_list} -o ${out}/caller_by_hand)

  # The CMake caller installs itself with the run path it was linked with,
  # as a caller outside the system's folders would.
  run("configuring the CMake caller" ${wrapper}
      ${CMAKE_COMMAND} -S ${CALLER_DIR} -B ${out}/caller-build -G ${GENERATOR}
      ${make_program} -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${C_COMPILER}
      -DCMAKE_PREFIX_PATH=${root} -DEXPECTED_PREFIX=${root}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_INSTALL_RPATH_USE_LINK_PATH=ON
      "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
  run("building the CMake caller" ${wrapper} ${CMAKE_COMMAND} --build ${out}/caller-build)
  run("installing the CMake caller" ${wrapper}
      ${CMAKE_COMMAND} --install ${out}/caller-build --prefix ${out}/caller-install)

  foreach(caller caller_pc caller_by_hand caller-build/caller caller-install/bin/caller)
    run("the caller ${caller}" ${wrapper} ${run_env} ${out}/${caller})
    if(NOT run_output MATCHES "${want_output}")
      message(FATAL_ERROR "the caller ${caller} printed:\n${run_output}")
    endif()
  endforeach()
endfunction()

check_callers(${WORK_DIR}/callers ${prefix}/${LIBDIR} "${LINK_FLAGS}")
message(STATUS "the moved tree serves callers through pkg-config, by hand and find_package")

# As for the device: the platform's own print service (here the installed
# stand-in) named at configure time, the library built and installed without
# the stand-in, and the print service found in a system folder.
set(in_system_folder "")
if(UNSHARE AND NOT platform_root MATCHES "[:,]")
  set(in_system_folder ${UNSHARE} --user --map-root-user --mount sh -c
      "mount -t overlay overlay -o lowerdir=${platform_root}/${LIBDIR}:/usr/lib /usr/lib && exec \"$@\""
      sh)
  execute_process(COMMAND ${in_system_folder} test -e /usr/lib/libcmdprt.so.1
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    set(in_system_folder "")
  endif()
endif()
if(NOT in_system_folder)
  message(STATUS "no user and mount namespace here (unshare): "
                 "the print service in a system folder is not tried")
  return()
endif()

set(device_build ${WORK_DIR}/device-build)
set(root ${WORK_DIR}/device-prefix)
run("configuring the device build"
    ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${device_build} -G ${GENERATOR} ${make_program}
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DPLOVIKUTILS_BUILD_EXAMPLES=OFF -DPLOVIKUTILS_BUILD_TESTS=OFF
    -DPLOVIKUTILS_PRINT_SERVICE_LIB=${platform_root}/${LIBDIR}/libcmdprt.so
    -DPLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR=${platform_root}/${INCLUDEDIR})
run("building the device build" ${CMAKE_COMMAND} --build ${device_build})
run("installing the device build" ${CMAKE_COMMAND} --install ${device_build} --prefix ${root})

installed_files(${root} files)
foreach(file IN LISTS files)
  if(file MATCHES "${stand_in_pattern}")
    list(APPEND errors "the device build installs ${file}")
  endif()
endforeach()
check_library(plovikutils libplovikutils.so.${SOVERSION} libplovikutils.so.${VERSION} "")
list(APPEND errors ${library_errors})
check_no_build_paths()
list(APPEND errors ${path_errors})
# The exported targets name no print service: consumers have no such target.
file(GLOB exported ${root}/${cmake_dir}/plovikutilsTargets*.cmake)
foreach(file IN LISTS exported)
  file(READ ${file} text)
  if(text MATCHES "print_service|cmdprt")
    list(APPEND errors "${file} names the print service")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "device install in ${root}:\n  ${text}")
endif()

# The print service is the build's stand-in, so it wants LINK_FLAGS too.
check_callers(${WORK_DIR}/device-callers ${root}/${LIBDIR} "${LINK_FLAGS}" ${in_system_folder})
message(STATUS "with the print service in a system folder, the device install serves all callers")
