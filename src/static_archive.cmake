# libplovikutils.a: the same subsystems as the shared object, for programs
# linked statically. An archive has no version script, so each subsystem is
# made one relocatable object that shows only what the shared object exports:
# - its objects are linked into one (ld -r), so that the subsystem's internal
#   names are resolved inside it and a program pulls only the subsystems whose
#   names it uses;
# - every hidden name is then made local (objcopy --localize-hidden), and
#   every C++ name too, since the library exports C names only and the
#   standard library's templates keep its default visibility: no internal
#   name can clash with a program's or meet another subsystem's;
# - its COMDAT groups are dissolved (the .group sections removed), since a
#   group's signature stays global: two subsystems with the same inline
#   function would otherwise lose one copy to the other at the link, and
#   with it the local name that subsystem's code calls;
# - the names the library itself calls through are made weak, so that a
#   program's or a platform library's definition wins without a "multiple
#   definition" error, and the subsystem's own calls, which the compiler left as
#   calls through the name, reach it.
# The objects are built a second time, with PLOVIKUTILS_STATIC_ARCHIVE=1,
# for the code that must know it is not in a shared object (the list's
# choice of stepping inline).

# gcc gives the inline variables of the library's headers the GNU unique
# binding, which objcopy cannot make local: as weak hidden names they are
# localised with the rest. clang has no such binding.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fno-gnu-unique PLOVIKUTILS_CXX_NO_GNU_UNIQUE)

# The names a program may replace: every call the library makes between its
# exported functions goes to one of these.
set(PLOVIKUTILS_REPLACEABLE sll_get_next capture_copy print_tag ipv6_addr_str)

# plovikutils_add_static_objects(<subsystem>)
# The archive's build of a subsystem's sources: the shared object's build of
# them (PIC, so that the archive serves PIE programs and shared objects as
# well as programs linked without PIE), for an archive.
function(plovikutils_add_static_objects name)
  set(objects plovikutils_static_${name})
  plovikutils_subsystem_objects(${objects} ${name})
  target_compile_definitions(${objects} PRIVATE PLOVIKUTILS_STATIC_ARCHIVE=1)
  if(PLOVIKUTILS_CXX_NO_GNU_UNIQUE)
    target_compile_options(${objects} PRIVATE -fno-gnu-unique)
  endif()
  # Left out of the compile database: clang-tidy would check every source
  # twice, and with gcc's options clang does not take.
  set_target_properties(${objects} PROPERTIES EXPORT_COMPILE_COMMANDS OFF)
endfunction()

# plovikutils_add_static_archive(<subsystems...>)
# The subsystem objects and the archive made of them, target plovikutils_static.
function(plovikutils_add_static_archive)
  if(NOT CMAKE_OBJCOPY)
    message(FATAL_ERROR "CMAKE_OBJCOPY is not set: libplovikutils.a needs objcopy "
                        "(or set PLOVIKUTILS_BUILD_STATIC=OFF)")
  endif()
  set(weaken "")
  foreach(name IN LISTS PLOVIKUTILS_REPLACEABLE)
    list(APPEND weaken --weaken-symbol=${name})
  endforeach()
  set(subsystem_objects "")
  foreach(subsystem IN LISTS ARGN)
    set(objects plovikutils_static_${subsystem})
    set(linked ${CMAKE_CURRENT_BINARY_DIR}/static/${subsystem}.linked.o)
    set(subsystem_object ${CMAKE_CURRENT_BINARY_DIR}/static/plovikutils_${subsystem}.o)
    # The compiler driver runs the linker that matches its target; -r takes
    # neither start files nor libraries.
    add_custom_command(OUTPUT ${subsystem_object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/static
      COMMAND ${CMAKE_CXX_COMPILER} -r -nostdlib -o ${linked} $<TARGET_OBJECTS:${objects}>
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.group --localize-hidden
              --wildcard --localize-symbol=_Z* ${weaken} ${linked} ${subsystem_object}
      DEPENDS ${objects} $<TARGET_OBJECTS:${objects}>
      COMMENT "Making the archive's ${subsystem} object"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND subsystem_objects ${subsystem_object})
    # The interface tests inspect the subsystem objects as well.
    set_property(GLOBAL APPEND PROPERTY PLOVIKUTILS_STATIC_SUBSYSTEM_OBJECTS ${subsystem_object})
  endforeach()

  add_library(plovikutils_static STATIC ${subsystem_objects})
  add_library(plovikutils::plovikutils_static ALIAS plovikutils_static)
  set_target_properties(plovikutils_static PROPERTIES
    OUTPUT_NAME plovikutils
    LINKER_LANGUAGE C)
  target_include_directories(plovikutils_static PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # The dumps call the print service, which a static program must link after
  # the archive. Installed, the package's config names it (the stand-in's
  # target, or the platform's library by name): the exported target does not.
  target_link_libraries(plovikutils_static INTERFACE
    $<BUILD_INTERFACE:plovikutils_print_service>)
  install(TARGETS plovikutils_static EXPORT plovikutilsTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
endfunction()
