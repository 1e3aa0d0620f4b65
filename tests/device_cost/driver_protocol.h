// What both device-cost drivers speak to tests/device_cost/device_cost.py and
// the counting plugin: the commands list, run [NAME...] and trace [NAME...],
// a "calls SHORT LONG" line, then for each operation its name and three
// marker instructions around a loop of calls_short calls and one of
// calls_long calls, so that the two loops differ by calls_long - calls_short
// calls and nothing else.
#ifndef PLOVIKUTILS_DEVICE_COST_DRIVER_PROTOCOL_H
#define PLOVIKUTILS_DEVICE_COST_DRIVER_PROTOCOL_H

#include <cstdio>
#include <cstring>

namespace device_cost {

enum class command { list, run, trace };

// The command argv names; prints the usage and returns false for any other.
inline bool read_command(int argc, char **argv, command &c) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        c = command::list;
        return true;
    }
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) {
        c = command::run;
        return true;
    }
    if (argc >= 2 && std::strcmp(argv[1], "trace") == 0) {
        c = command::trace;
        return true;
    }
    std::fprintf(stderr, "usage: %s list | run [OPERATION...] | trace [OPERATION...]\n", argv[0]);
    return false;
}

// Whether run or trace names the operation (no names: every operation).
inline bool named(const char *name, int argc, char **argv) {
    if (argc == 2)
        return true;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// The counting plugin reports its count each time this instruction runs.
[[gnu::noinline]] inline void mark() {
#if defined(__powerpc__)
    asm volatile("xori 0,0,0x1cc7" ::: "r0", "memory");
#endif
}

// Call i for i = 0 .. n - 1, its index ANDed with IndexMask (all ones: none).
template <unsigned IndexMask>
[[gnu::noinline]] void repeat(void (*call)(unsigned), unsigned long n) {
    for (unsigned long i = 0; i < n; ++i) call(static_cast<unsigned>(i) & IndexMask);
}

struct loops {
    unsigned long calls_short;
    unsigned long calls_long;
};

inline void print_loops(const loops &l) {
    std::printf("calls %lu %lu\n", l.calls_short, l.calls_long);
}

template <unsigned IndexMask>
void measure(const char *name, void (*call)(unsigned), const loops &l) {
    std::printf("%s\n", name);
    std::fflush(stdout);
    call(0);  // binds the call's PLT entries before counting
    mark();
    repeat<IndexMask>(call, l.calls_short);
    mark();
    repeat<IndexMask>(call, l.calls_long);
    mark();
}

}  // namespace device_cost

#endif
