# Cross build for the device: 32-bit big-endian PowerPC Linux, with Debian's
# powerpc-linux-gnu toolchain. Target programs (the test suite, the example)
# run under qemu-ppc, which finds the target's loader and libraries under the
# target's root: the toolchain's own, or the sysroot that
# powerpc-linux-gnu-sysroot.cmake sets before it includes this file.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)

set(PLOVIKUTILS_TARGET_TRIPLE powerpc-linux-gnu)
set(PLOVIKUTILS_TARGET_ROOT /usr/${PLOVIKUTILS_TARGET_TRIPLE} CACHE PATH
    "Root of the target's headers and libraries (also qemu's -L prefix)")

set(CMAKE_C_COMPILER ${PLOVIKUTILS_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PLOVIKUTILS_TARGET_TRIPLE}-g++)
# The target's binutils; the symbol-table tests read the built library with them.
find_program(CMAKE_NM ${PLOVIKUTILS_TARGET_TRIPLE}-nm)
find_program(CMAKE_READELF ${PLOVIKUTILS_TARGET_TRIPLE}-readelf)
find_program(CMAKE_OBJDUMP ${PLOVIKUTILS_TARGET_TRIPLE}-objdump)

# Debian's cross compiler knows its own root; it is not a sysroot layout, so
# without a sysroot CMAKE_SYSROOT stays unset and only find_* is pointed at
# it. Roots given with -DCMAKE_FIND_ROOT_PATH (an install prefix of
# libraries built for the device) are searched first: find_package re-roots
# every prefix, so a prefix that is not below a root is never searched.
if(CMAKE_SYSROOT)
  set(plovikutils_target_root ${CMAKE_SYSROOT})
else()
  set(plovikutils_target_root ${PLOVIKUTILS_TARGET_ROOT})
endif()
if(NOT plovikutils_target_root IN_LIST CMAKE_FIND_ROOT_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH ${plovikutils_target_root})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(PLOVIKUTILS_QEMU_PPC qemu-ppc)
if(PLOVIKUTILS_QEMU_PPC)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOVIKUTILS_QEMU_PPC} -L ${plovikutils_target_root})
else()
  message(WARNING "qemu-ppc not found (package qemu-user): target programs will build but not run")
endif()
