# The library's imports from the C library on a target whose default time_t
# has 32 bits: none of the functions that take or give a time under their
# 32-bit-time names (ctime@GLIBC_2.0 and the like). Built with 64-bit time,
# the library reaches the C library's 64-bit-time functions instead
# (__localtime64_r and the like), as embedded build systems demand.
#   cmake -DOBJDUMP=<objdump> -DLIBRARY=<so> -P check_time64_imports.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var OBJDUMP LIBRARY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

# The C library's functions of <time.h>, <sys/time.h>, <sys/stat.h> and
# <utime.h> whose 32-bit-time names stay for old programs, with a 64-bit
# counterpart under another name.
set(time32_names
  time stime difftime mktime timegm timelocal
  ctime ctime_r localtime localtime_r gmtime gmtime_r
  gettimeofday settimeofday adjtime
  clock_gettime clock_settime clock_getres clock_nanosleep nanosleep
  timer_settime timer_gettime timespec_get timespec_getres
  utime utimes lutimes futimes futimesat utimensat futimens
  stat fstat lstat fstatat stat64 fstat64 lstat64 fstatat64
  select pselect ppoll)

execute_process(COMMAND ${OBJDUMP} -T ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -T failed on ${LIBRARY}: ${err}")
endif()

# Lines of undefined symbols: "00000000      DF *UND*  00000000 (GLIBC_2.4) snprintf"
set(imports "")
set(errors "")
string(REPLACE "\n" ";" lines "${table}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "\\*UND\\*")
    continue()
  endif()
  if(NOT line MATCHES "[ \t]([A-Za-z_][A-Za-z0-9_]*)(@[^ \t]*)?[ \t]*$")
    list(APPEND errors "cannot read the objdump line \"${line}\"")
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  list(APPEND imports ${name})
  if(name IN_LIST time32_names)
    string(STRIP "${line}" line)
    list(APPEND errors "${name} is imported with 32-bit time: ${line}")
  endif()
endforeach()
# A table read wrongly would pass for a clean one.
if(NOT "snprintf" IN_LIST imports)
  list(APPEND errors "no import of snprintf read from the table: is it objdump -T output?")
endif()

list(LENGTH imports count)
message(STATUS "${count} imports read")
if(errors)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()
