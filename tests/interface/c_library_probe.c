/* A plain C program: what it needs at run time is the C library alone, by
 * the name this toolchain links it (interface.needed_libraries). It calls
 * one function, so that a C library with symbol versions is asked for one. */
#include <stdio.h>

int main(void) {
    return puts("") < 0;
}
