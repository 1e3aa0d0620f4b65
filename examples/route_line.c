/* Example caller: prints a route line the way a forwarding process does. */
#include <stdio.h>
#include "plovikutils.h"

int main(void)
{
    printf("%s via %s\n", ip_prefix_str(0x0A000000u, 8), ip_adj_str(0x0A000001u, 0x1Fu));
    return 0;
}
