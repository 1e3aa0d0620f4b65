# The harnesses, one per family or pair of families (CONTRIBUTING.md's
# map): fuzz_<name>.cpp, seeded from corpus/fuzz_<name>/. The file that
# includes this one defines plovikutils_fuzz_harness(<harness>) first: the
# fuzz project (CMakeLists.txt) builds the harness with it, the test suite
# (CTestHooks.cmake) runs the harness as a test.
foreach(harness
    fuzz_ipv4_mac_text
    fuzz_ipv6_text
    fuzz_netmask
    fuzz_hash
    fuzz_list
    fuzz_capture
    fuzz_version
    fuzz_time_text)
  plovikutils_fuzz_harness(${harness})
endforeach()
