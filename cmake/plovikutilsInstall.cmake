# What `cmake --install` adds beside the header and the libraries (installed
# where they are built): pkg-config files for the library and the stand-in,
# and a CMake package. The CMake package is relocatable, so a tree works
# wherever it is moved or unpacked; the pkg-config files name the prefix the
# tree was installed to, as pkg-config's system-folder and sysroot rules
# expect (in the CPack archive, which has none, their own folder).
# Components: Runtime (the shared object), Development (everything a caller
# builds with, the static archive too) and PrintServiceStandIn.
include(CMakePackageConfigHelpers)

set(PLOVIKUTILS_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/plovikutils CACHE STRING
    "Where the CMake package files go, below the install prefix")
mark_as_advanced(PLOVIKUTILS_CMAKE_INSTALL_DIR)

install(EXPORT plovikutilsTargets
  NAMESPACE plovikutils::
  FILE plovikutilsTargets.cmake
  DESTINATION ${PLOVIKUTILS_CMAKE_INSTALL_DIR}
  COMPONENT Development)
if(TARGET cmdprt AND PLOVIKUTILS_INSTALL_STAND_IN)
  install(EXPORT plovikutilsStandInTargets
    NAMESPACE plovikutils::
    FILE plovikutilsStandInTargets.cmake
    DESTINATION ${PLOVIKUTILS_CMAKE_INSTALL_DIR}
    COMPONENT PrintServiceStandIn)
endif()
# A static link names the print service itself: the stand-in, or the
# platform's library by its link name, or by its file name where it has none
# (never by its path, which is the build machine's). The pkg-config file's
# Libs.private and the CMake package's static target (where no stand-in is
# installed) give it so.
get_filename_component(print_service_file "${PLOVIKUTILS_PRINT_SERVICE_LIB}" NAME)
if(print_service_file MATCHES "^lib(.+)\\.(so|a)$")
  set(PLOVIKUTILS_PC_PRINT_SERVICE -l${CMAKE_MATCH_1})
elseif(PLOVIKUTILS_PRINT_SERVICE_LIB)
  set(PLOVIKUTILS_PC_PRINT_SERVICE -l:${print_service_file})
else()
  set(PLOVIKUTILS_PC_PRINT_SERVICE -lcmdprt)
endif()
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/plovikutilsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/plovikutilsConfig.cmake
  INSTALL_DESTINATION ${PLOVIKUTILS_CMAKE_INSTALL_DIR})
# A new major version is a new SONAME, so only the same major satisfies.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/plovikutilsConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/plovikutilsConfig.cmake
  ${PROJECT_BINARY_DIR}/plovikutilsConfigVersion.cmake
  DESTINATION ${PLOVIKUTILS_CMAKE_INSTALL_DIR}
  COMPONENT Development)

# pkg-config files: the folders below the prefix are known now, the prefix
# only when the tree is installed (plovikutilsPkgConfigInstall.cmake).
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(PLOVIKUTILS_PC_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR})
else()
  set(PLOVIKUTILS_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(PLOVIKUTILS_PC_INCLUDEDIR ${CMAKE_INSTALL_FULL_INCLUDEDIR})
else()
  set(PLOVIKUTILS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
# Left for the install to fill.
set(PLOVIKUTILS_PC_PREFIX "@PLOVIKUTILS_PC_PREFIX@")
set(PLOVIKUTILS_PC_RPATH_LINK "@PLOVIKUTILS_PC_RPATH_LINK@")

function(plovikutils_install_pkg_config name component)
  set(pc_in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.pc.in ${pc_in} @ONLY)
  install(CODE "set(plovikutils_pc_in [[${pc_in}]])
set(plovikutils_pc_name ${name}.pc)
set(plovikutils_pc_dir [[${pc_dir}]])
include([[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/plovikutilsPkgConfigInstall.cmake]])"
          COMPONENT ${component})
endfunction()

plovikutils_install_pkg_config(plovikutils Development)
if(TARGET cmdprt AND PLOVIKUTILS_INSTALL_STAND_IN)
  get_target_property(PLOVIKUTILS_STAND_IN_VERSION cmdprt VERSION)
  plovikutils_install_pkg_config(cmdprt PrintServiceStandIn)
endif()
