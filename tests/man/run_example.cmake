# Runs a page's example program and compares what it prints, byte for byte,
# with the output that the page shows.
#   cmake -DPROGRAM=<exe> -DEXPECTED=<file> -DPAGE=<page> [-DEMULATOR=<a|b|c>]
#         -P run_example.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the example of ${PAGE} exits with ${rc}:\n${out}${err}")
endif()
file(READ ${EXPECTED} want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "the example of ${PAGE} prints:\n${out}\nbut the page shows:\n${want}")
endif()
