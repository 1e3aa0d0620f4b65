/* Debian's libstdc++ headers are configured for glibc. Found before them by
 * the musl toolchain (x86_64-linux-musl.cmake), this wraps their
 * configuration with what musl 1.2 lacks. The library's sources use only
 * header-only parts of libstdc++, and these three lines are all they need. */

/* <bits/os_defines.h> tests the glibc version with this macro, which musl
 * does not define: there is no glibc version to meet. */
#define __GLIBC_PREREQ(major, minor) 0

/* <bits/c++locale.h>, which <atomic> reaches, names the locale type by
 * glibc's internal name; musl has only the POSIX name. */
#define __locale_t locale_t

#include_next <bits/c++config.h>

/* <bits/std_mutex.h>, which <atomic> reaches, calls pthread_cond_clockwait
 * (glibc 2.30) where this is set; musl 1.2 has no such function. */
#undef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
