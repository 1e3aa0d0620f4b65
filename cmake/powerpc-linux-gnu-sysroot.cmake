# Cross build for the device against a staging sysroot, the way an embedded
# build system (Buildroot, Yocto) builds a package: the compiler, the linker
# and every find_* look in the sysroot, which already holds the C library and
# the platform's print service. Give the sysroot as -DPLOVIKUTILS_SYSROOT=<dir>
# or in the environment as PLOVIKUTILS_SYSROOT.
if(NOT PLOVIKUTILS_SYSROOT)
  set(PLOVIKUTILS_SYSROOT "$ENV{PLOVIKUTILS_SYSROOT}")
endif()
# Absolute, as the compiler checks read it from other folders.
if(NOT IS_ABSOLUTE "${PLOVIKUTILS_SYSROOT}" OR NOT IS_DIRECTORY "${PLOVIKUTILS_SYSROOT}")
  message(FATAL_ERROR "PLOVIKUTILS_SYSROOT (\"${PLOVIKUTILS_SYSROOT}\") is not the absolute "
                      "path of a folder: give the staging sysroot as -DPLOVIKUTILS_SYSROOT=<dir>")
endif()
set(PLOVIKUTILS_SYSROOT ${PLOVIKUTILS_SYSROOT} CACHE PATH "The staging sysroot")
# The compiler checks are projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLOVIKUTILS_SYSROOT)

set(CMAKE_SYSROOT ${PLOVIKUTILS_SYSROOT})
include(${CMAKE_CURRENT_LIST_DIR}/powerpc-linux-gnu.cmake)
