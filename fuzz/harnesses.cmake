# Each harness with the subsystem it exercises, as harness:subsystem. Read by
# the fuzz project (what to build) and by CTestHooks.cmake (what to run); a
# harness whose subsystem the library lacks is left out of both.
set(PLOVIKUTILS_FUZZ_HARNESSES
    fuzz_ipv4_mac_text:addr_text
    fuzz_ipv6_text:addr_text
    fuzz_netmask:addr_math
    fuzz_hash:hash
    fuzz_list:list
    fuzz_capture:capture
    fuzz_version:version_time
    fuzz_time_text:version_time)
