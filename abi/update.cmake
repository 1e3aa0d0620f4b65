# cmake -P abi/update.cmake [-DABI_TARGETS=x86_64;ppc32]   (before -P)
# Regenerates the committed ABI baselines, abi/<target>.abi (the library) and
# abi/<target>-types.abi (every public type), for the host
# (x86-64, gcc) and for the device (32-bit PowerPC, Debian's cross gcc), each
# from a fresh build of the library under build/abi-update/. Only for a
# deliberate interface change: README, "Changing the interface".
# Needs abigail-tools, gcc/g++ and g++-powerpc-linux-gnu.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/abi_dump.cmake)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_program(abidw abidw)
if(NOT abidw)
  message(FATAL_ERROR "abidw not found (Debian package abigail-tools)")
endif()
if(NOT DEFINED ABI_TARGETS)
  set(ABI_TARGETS x86_64 ppc32)
endif()

foreach(target IN LISTS ABI_TARGETS)
  set(dump_args "")
  if(target STREQUAL "x86_64")
    # The host's own gcc, as the test workflow builds with it.
    cmake_host_system_information(RESULT host_processor QUERY OS_PLATFORM)
    if(NOT host_processor STREQUAL "x86_64")
      message(FATAL_ERROR "the x86_64 baseline must be made on an x86-64 host, not ${host_processor}")
    endif()
    find_program(gcc NAMES gcc)
    find_program(gxx NAMES g++)
    if(NOT gcc OR NOT gxx)
      message(FATAL_ERROR "gcc and g++ are needed for the x86_64 baseline")
    endif()
    list(APPEND dump_args C_COMPILER ${gcc} CXX_COMPILER ${gxx})
  elseif(target STREQUAL "ppc32")
    list(APPEND dump_args TOOLCHAIN_FILE ${source_dir}/cmake/powerpc-linux-gnu.cmake)
  else()
    message(FATAL_ERROR "unknown ABI target ${target} (x86_64 or ppc32)")
  endif()
  message(STATUS "abi/${target}.abi, abi/${target}-types.abi")
  plovikutils_abi_dump(
    SOURCE_DIR ${source_dir} BINARY_DIR ${source_dir}/build/abi-update/${target}
    OUTPUT ${source_dir}/abi/${target}.abi TYPES_OUTPUT ${source_dir}/abi/${target}-types.abi
    ABIDW ${abidw} ${dump_args})
endforeach()
