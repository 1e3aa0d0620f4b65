# The export list's reader for tests/man's scripts, which run in script mode;
# the interface checks read the list with tests/tools/symbol_list.py.
include(${CMAKE_CURRENT_LIST_DIR}/../../src/exports_list.cmake)
