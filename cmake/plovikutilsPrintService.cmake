# The two options that name the platform's print service, checked when the
# build is configured: a wrong folder or file would otherwise surface inside
# CMake's imported-target code, or only when the library is linked.
# platform/CMakeLists.txt calls plovikutils_check_print_service(); run as a
# script it checks the options it is given, as the configure step would:
#   cmake [-DPLOVIKUTILS_PRINT_SERVICE_LIB=<file>]
#         [-DPLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR=<folder>]
#         [-DCMAKE_SIZEOF_VOID_P=<4|8> -DCMAKE_C_BYTE_ORDER=<BIG_ENDIAN|LITTLE_ENDIAN>]
#         -P cmake/plovikutilsPrintService.cmake

# What the file is, as one word: elf-shared, elf-other, archive, ld-script,
# other. Only the first bytes are read, so a large library costs nothing.
function(plovikutils_library_kind file out_kind out_class out_data)
  file(READ "${file}" head HEX LIMIT 18)
  set(class "")
  set(data "")
  if(head MATCHES "^7f454c46(..)(..)")
    set(class ${CMAKE_MATCH_1})
    set(data ${CMAKE_MATCH_2})
    # e_type, in the file's own byte order; 3 is ET_DYN.
    string(SUBSTRING "${head}" 32 4 type)
    if(NOT class MATCHES "^0[12]$")
      set(kind elf-other)
    elseif((data STREQUAL "01" AND type STREQUAL "0300") OR
           (data STREQUAL "02" AND type STREQUAL "0003"))
      set(kind elf-shared)
    else()
      set(kind elf-other)
    endif()
  elseif(head MATCHES "^213c617263683e0a")
    set(kind archive)
  else()
    # A linker script, as some platforms install in place of the .so link.
    file(READ "${file}" text LIMIT 4096)
    if(text MATCHES "(^|[ \t\r\n/])(GROUP|INPUT)[ \t]*\\(")
      set(kind ld-script)
    else()
      set(kind other)
    endif()
  endif()
  set(${out_kind} ${kind} PARENT_SCOPE)
  set(${out_class} "${class}" PARENT_SCOPE)
  set(${out_data} "${data}" PARENT_SCOPE)
endfunction()

# Stops the configure step with a message that names the option, what was
# given and what is wrong with it. Either both options are given or neither.
function(plovikutils_check_print_service lib include_dir)
  set(lib_option PLOVIKUTILS_PRINT_SERVICE_LIB)
  set(inc_option PLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR)
  if(lib STREQUAL "" AND include_dir STREQUAL "")
    return()
  endif()
  if(lib STREQUAL "")
    message(FATAL_ERROR "${inc_option} is given without ${lib_option}: name the platform's "
                        "print service library too (or neither, to build the stand-in)")
  endif()
  if(include_dir STREQUAL "")
    message(FATAL_ERROR "${lib_option} is given without ${inc_option}: name the folder that "
                        "holds the print service's cmd_prt.h too")
  endif()

  if(IS_DIRECTORY "${lib}")
    message(FATAL_ERROR "${lib_option} (\"${lib}\") is a folder: give the library file "
                        "itself, such as <folder>/libcmdprt.so")
  elseif(NOT EXISTS "${lib}")
    message(FATAL_ERROR "${lib_option} (\"${lib}\") does not exist")
  endif()
  plovikutils_library_kind("${lib}" kind class data)
  if(kind STREQUAL "archive")
    message(FATAL_ERROR "${lib_option} (\"${lib}\") is a static archive: the shared library "
                        "needs the print service as a shared library (libcmdprt.so)")
  elseif(kind STREQUAL "elf-other")
    message(FATAL_ERROR "${lib_option} (\"${lib}\") is an ELF file but not a shared library")
  elseif(kind STREQUAL "other")
    message(FATAL_ERROR "${lib_option} (\"${lib}\") is not a library: neither an ELF shared "
                        "library nor a linker script")
  endif()
  # A host library given to a cross build links only as far as the linker's
  # "skipping incompatible"; the ELF header says so at once.
  if(kind STREQUAL "elf-shared")
    set(want_class "")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(want_class 01)
    elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(want_class 02)
    endif()
    set(want_data "")
    if(CMAKE_C_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
      set(want_data 01)
    elseif(CMAKE_C_BYTE_ORDER STREQUAL "BIG_ENDIAN")
      set(want_data 02)
    endif()
    set(names_01 "32-bit" "little-endian")
    set(names_02 "64-bit" "big-endian")
    if(want_class AND NOT class STREQUAL want_class)
      list(GET names_${class} 0 got)
      list(GET names_${want_class} 0 want)
    elseif(want_data AND NOT data STREQUAL want_data)
      list(GET names_${data} 1 got)
      list(GET names_${want_data} 1 want)
    endif()
    if(DEFINED want)
      message(FATAL_ERROR "${lib_option} (\"${lib}\") is a ${got} library, but this build "
                          "makes ${want} code")
    endif()
  endif()

  if(NOT IS_DIRECTORY "${include_dir}")
    if(EXISTS "${include_dir}")
      message(FATAL_ERROR "${inc_option} (\"${include_dir}\") is a file: give the folder "
                          "that holds cmd_prt.h")
    endif()
    message(FATAL_ERROR "${inc_option} (\"${include_dir}\") is not a folder")
  endif()
  if(NOT EXISTS "${include_dir}/cmd_prt.h")
    message(FATAL_ERROR "${inc_option} (\"${include_dir}\") holds no cmd_prt.h")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  plovikutils_check_print_service("${PLOVIKUTILS_PRINT_SERVICE_LIB}"
                                  "${PLOVIKUTILS_PRINT_SERVICE_INCLUDE_DIR}")
endif()
