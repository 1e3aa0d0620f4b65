# Run by `cmake --install` (install(CODE) of plovikutilsInstall.cmake): writes
# one pkg-config file with the prefix the tree is installed to, which only the
# install knows: --prefix, a DESTDIR staging (whose prefix is the one the tree
# will have on the target) and CPack each give their own. pkg-config drops
# -I and -L of the system's folders only when it recognises them, and puts a
# PKG_CONFIG_SYSROOT_DIR in front of absolute ones only.
#   plovikutils_pc_in    the file made at configure time, where
#                        @PLOVIKUTILS_PC_PREFIX@ and @PLOVIKUTILS_PC_RPATH_LINK@
#                        are left to fill
#   plovikutils_pc_name  the name of the installed file
#   plovikutils_pc_dir   its folder, below the prefix or absolute
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(IS_ABSOLUTE "${plovikutils_pc_dir}")
  set(destination "${plovikutils_pc_dir}")
else()
  set(destination "${prefix}/${plovikutils_pc_dir}")
endif()

if(prefix MATCHES "/_CPack_Packages/[^/]+/[^/]+/[^/]+$" AND NOT IS_ABSOLUTE "${plovikutils_pc_dir}")
  # CPack's archive is unpacked wherever its user likes: its prefix is found
  # from the file's own folder.
  file(RELATIVE_PATH up "/prefix/${plovikutils_pc_dir}" /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(PLOVIKUTILS_PC_PREFIX "\${pcfiledir}/${up}")
else()
  set(PLOVIKUTILS_PC_PREFIX "${prefix}")
endif()

# The linker finds the print service by itself in the system's folders. A
# -rpath-link there would only point a cross link at the host's own folder,
# as pkg-config leaves -Wl options without the sysroot.
if(prefix STREQUAL "/usr" OR prefix STREQUAL "")
  set(PLOVIKUTILS_PC_RPATH_LINK "")
else()
  set(PLOVIKUTILS_PC_RPATH_LINK " -Wl,-rpath-link,\${libdir}")
endif()

# A file of its own for each install: installs from one build may run at once.
string(RANDOM LENGTH 12 unique)
set(written "${plovikutils_pc_in}.${unique}")
configure_file("${plovikutils_pc_in}" "${written}" @ONLY)
file(INSTALL DESTINATION "${destination}" TYPE FILE RENAME "${plovikutils_pc_name}"
     FILES "${written}")
file(REMOVE "${written}")
