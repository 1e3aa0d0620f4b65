# The builds the device-cost check measures beside this tree's own: each
# core's build, and for this tree's build and each core's the two that
# tests/device_cost/tune_sweep.py compares, with every hash's blocks from the first byte
# on and never.
#
# A core's build is the library's objects compiled once more tuned for the
# core (its tuning values and -mcpu, every other flag the subsystem's own),
# linked as the library is, in tests/device_cost/tuned/<core>. Every build is measured
# against the one baseline this tree builds (the plain loops as a
# distribution's flags build them), so that the builds' ratios compare. A sweep build differs from its build in the hash
# objects alone (tests/device_cost/sweep/<build>-always, -never). Each library keeps the
# library's file name, so that the one driver loads any of them through its
# library path; Ninja builds them side by side.

# This tree's build is the one PLOVIKUTILS_TUNE_CORE names (generic in the
# device-cost preset); the others are built here.
set(PLOVIKUTILS_DEVICE_COST_BUILDS ${PLOVIKUTILS_TUNE_CORES})
set(PLOVIKUTILS_DEVICE_COST_CORES ${PLOVIKUTILS_TUNE_CORES})
list(REMOVE_ITEM PLOVIKUTILS_DEVICE_COST_CORES ${PLOVIKUTILS_TUNE_CORE})

foreach(build ${PLOVIKUTILS_DEVICE_COST_BUILDS})
  plovikutils_tune_flags(${build} definitions options)
  add_library(plovikutils_tune_${build} INTERFACE)
  target_compile_definitions(plovikutils_tune_${build} INTERFACE ${definitions})
  target_compile_options(plovikutils_tune_${build} INTERFACE ${options})
endforeach()

# <target>: the sources of plovikutils_<subsystem>, compiled as it is but for
# <build> and with the extra definitions.
function(plovikutils_tuned_objects target subsystem build)
  plovikutils_subsystem_objects(${target} ${subsystem} WITHOUT_TUNING)
  set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL ON)
  target_link_libraries(${target} PRIVATE plovikutils_tune_${build})
  target_compile_definitions(${target} PRIVATE ${ARGN})
endfunction()

# <target>: a shared library of the objects, linked as the library is, as
# <dir>/libplovikutils.so.
function(plovikutils_tuned_library target dir)
  add_library(${target} SHARED ${ARGN})
  set_property(TARGET ${target} PROPERTY LINK_OPTIONS $<TARGET_PROPERTY:plovikutils,LINK_OPTIONS>)
  target_link_libraries(${target} PRIVATE $<TARGET_FILE:plovikutils_print_service>)
  add_dependencies(${target} plovikutils_print_service)
  foreach(property LINKER_LANGUAGE VERSION SOVERSION LINK_DEPENDS)
    get_target_property(value plovikutils ${property})
    set_property(TARGET ${target} PROPERTY ${property} ${value})
  endforeach()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME plovikutils LIBRARY_OUTPUT_DIRECTORY ${dir})
endfunction()

get_property(subsystems GLOBAL PROPERTY PLOVIKUTILS_SUBSYSTEMS)
set(never 0xFFFFFFFFu)
foreach(build ${PLOVIKUTILS_DEVICE_COST_BUILDS})
  # The build's objects: this tree's own for its build.
  set(objects_but_hash "")
  foreach(subsystem ${subsystems})
    if(build STREQUAL PLOVIKUTILS_TUNE_CORE)
      set(target plovikutils_${subsystem})
    else()
      set(target plovikutils_${subsystem}_${build})
      plovikutils_tuned_objects(${target} ${subsystem} ${build})
    endif()
    if(subsystem STREQUAL "hash")
      set(hash_objects $<TARGET_OBJECTS:${target}>)
    else()
      list(APPEND objects_but_hash $<TARGET_OBJECTS:${target}>)
    endif()
  endforeach()

  if(NOT build STREQUAL PLOVIKUTILS_TUNE_CORE)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/tuned/${build})
    plovikutils_tuned_library(plovikutils_${build} ${dir} ${objects_but_hash} ${hash_objects})
  endif()

  foreach(sweep always never)
    if(sweep STREQUAL "always")
      set(blocks_from 0u)
    else()
      set(blocks_from ${never})
    endif()
    set(overrides "")
    foreach(hash BKDR DJB SDBM RS DEK)
      list(APPEND overrides PLOVIKUTILS_TUNE_${hash}_BLOCKS_FROM=${blocks_from})
    endforeach()
    plovikutils_tuned_objects(plovikutils_hash_${build}_${sweep} hash ${build} ${overrides})
    plovikutils_tuned_library(plovikutils_${build}_${sweep}
      ${CMAKE_CURRENT_BINARY_DIR}/sweep/${build}-${sweep}
      ${objects_but_hash} $<TARGET_OBJECTS:plovikutils_hash_${build}_${sweep}>)
  endforeach()
endforeach()
