# What `cmake --install` adds beside the header and the libraries (installed
# where they are built): a pkg-config file and a CMake package. Both are
# relocatable, so a tree installed with --prefix or unpacked from the CPack
# archive works wherever it lands. Components: Runtime (the shared object),
# Development (everything a caller builds with, the static archive too) and
# PrintServiceStandIn.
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
# The print service's name on a static link line, as -l takes it: that of
# the platform's library when one is given, else the stand-in's.
set(PLOVIKUTILS_PRINT_SERVICE_LINK_NAME cmdprt)
if(PLOVIKUTILS_PRINT_SERVICE_LIB)
  get_filename_component(print_service_file ${PLOVIKUTILS_PRINT_SERVICE_LIB} NAME)
  if(print_service_file MATCHES "^lib(.+)\\.(so|a)([.0-9]*)$")
    set(PLOVIKUTILS_PRINT_SERVICE_LINK_NAME ${CMAKE_MATCH_1})
  endif()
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

# pkg-config: the prefix is found from the .pc file's own folder when the
# install folders are relative ones.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(PLOVIKUTILS_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(PLOVIKUTILS_PC_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR})
  set(PLOVIKUTILS_PC_INCLUDEDIR ${CMAKE_INSTALL_FULL_INCLUDEDIR})
else()
  file(RELATIVE_PATH pc_up /prefix/${pc_dir} /prefix)
  string(REGEX REPLACE "/$" "" pc_up "${pc_up}")
  set(PLOVIKUTILS_PC_PREFIX "\${pcfiledir}/${pc_up}")
  set(PLOVIKUTILS_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(PLOVIKUTILS_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/plovikutils.pc.in
               ${PROJECT_BINARY_DIR}/plovikutils.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/plovikutils.pc DESTINATION ${pc_dir}
        COMPONENT Development)
