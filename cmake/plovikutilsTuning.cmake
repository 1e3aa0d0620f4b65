# The core the library is tuned for (src/common/tuning.h): the option's names,
# and what each adds to a compile: the tuning header's name for it and, in a
# build for PowerPC, the core's -mcpu.

set(PLOVIKUTILS_TUNE_CORES generic e500mc 440 e300)

# plovikutils_tune_flags(<core> <definitions-var> <options-var>)
function(plovikutils_tune_flags core definitions_var options_var)
  if(NOT core IN_LIST PLOVIKUTILS_TUNE_CORES)
    message(FATAL_ERROR "PLOVIKUTILS_TUNE_CORE is '${core}': it names one of "
                        "${PLOVIKUTILS_TUNE_CORES}")
  endif()
  # The header's names are C++ identifiers. gcc's names for the cores
  # (Debian's powerpc-linux-gnu-gcc 12 takes these three; e300c3 is the e300
  # with its floating-point unit, the G3-class core the e300 model stands in
  # for), each with all its instructions: the e500mc's isel too, which the
  # e500mc model times and the device-cost check plays on that model alone.
  set(name_generic generic)
  set(name_e500mc e500mc)
  set(name_440 ppc440)
  set(name_e300 e300)
  set(flags_e500mc -mcpu=e500mc)
  set(flags_440 -mcpu=440)
  set(flags_e300 -mcpu=e300c3)
  set(definitions PLOVIKUTILS_TUNE_CORE=${name_${core}})
  set(options "")
  if(DEFINED flags_${core} AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(powerpc|ppc)")
    set(options ${flags_${core}})
  endif()
  set(${definitions_var} ${definitions} PARENT_SCOPE)
  set(${options_var} ${options} PARENT_SCOPE)
endfunction()
