/* The C cases program's checks: each failed one prints what it was given and
 * what it wanted, and counts; a family passes when none failed. */
#ifndef PLOVIKUTILS_TESTS_CASES_CHECK_H
#define PLOVIKUTILS_TESTS_CASES_CHECK_H

#include <stdint.h>

extern int check_failures;

/* what: the call as a reader finds it in the output, e.g. "ip_addr_str 1.2.3.4". */
void check_text(const char *what, const char *got, const char *want);
void check_value(const char *what, uint64_t got, uint64_t want);

/* Each family's cases; main runs the one named on its command line. */
void run_ipv4_mac_text(void);
void run_ipv6_text(void);
void run_netmasks(void);
void run_ipv6_ops(void);
void run_hashes(void);
void run_list(void);
void run_capture(void);
void run_version(void);
void run_time_text(void);
void run_time_zones(void);

#endif /* PLOVIKUTILS_TESTS_CASES_CHECK_H */
