# Every page of man/ passes mandoc's lint at warning level and groff's
# mdoc formatting with all warnings on, both without a word.
#   cmake -DPAGES_DIR=<man> -DMANDOC=<mandoc> -DGROFF=<groff> -P check_lint.cmake
cmake_minimum_required(VERSION 3.25)
foreach(tool MANDOC GROFF)
  if(NOT ${tool} OR ${tool} MATCHES "-NOTFOUND$")
    string(TOLOWER ${tool} package)
    message(FATAL_ERROR "${package} is not installed (Debian package ${package})")
  endif()
endforeach()
file(GLOB pages ${PAGES_DIR}/*.3)
if(NOT pages)
  message(FATAL_ERROR "no pages in ${PAGES_DIR}")
endif()
set(errors "")
foreach(page IN LISTS pages)
  execute_process(COMMAND ${MANDOC} -T lint -W warning ${page}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
    list(APPEND errors "mandoc (${rc}): ${out}${err}")
  endif()
  # -mandoc picks the mdoc package for these pages; -z formats and drops
  # the result, so only diagnostics reach stderr.
  execute_process(COMMAND ${GROFF} -mandoc -ww -z ${page}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    get_filename_component(name ${page} NAME)
    list(APPEND errors "groff on ${name} (${rc}): ${err}")
  endif()
endforeach()
if(errors)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${text}")
endif()
