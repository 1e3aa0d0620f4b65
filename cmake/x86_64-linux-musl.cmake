# The library built against musl on an x86-64 host, with Debian's musl-tools
# and musl-dev: gcc's drivers with musl's specs file, so headers, start
# files, the loader and libc.so are musl's. The programs run here as they
# are: the host loads them with /lib/ld-musl-x86_64.so.1.
#
# Only the C side has a musl runtime. Debian ships no libstdc++ built for
# musl, so C++ sources get the header-only parts of the host's libstdc++
# (the library's sources use nothing else) through musl-g++ and its shim,
# and no C++ program can be run here: the library is linked as C
# (src/CMakeLists.txt), and the C++ test programs are left out
# (PLOVIKUTILS_BUILD_CXX_TESTS=OFF in the musl preset).
find_program(CMAKE_C_COMPILER musl-gcc)
if(NOT CMAKE_C_COMPILER OR NOT EXISTS /usr/lib/x86_64-linux-musl/musl-gcc.specs)
  message(FATAL_ERROR "No musl-gcc or no musl specs file: install musl-tools and musl-dev")
endif()
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl-g++)

# The host's binutils read musl's files as well.
find_program(CMAKE_NM nm)
find_program(CMAKE_READELF readelf)
find_program(CMAKE_OBJDUMP objdump)
