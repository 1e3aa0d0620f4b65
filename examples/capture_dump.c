/* Example caller: captures a few packet fragments as a forwarding process
 * does, then dumps them to standard output and through the command-line
 * print service, which show the same text. */
#include <stdio.h>
#include <stdlib.h>

#include "cmd_prt.h"
#include "plovikutils.h"

enum { REC_ETH_HEADER = 1, REC_IP_HEADER = 258, REC_MARK = 9 };

int main(void) {
    static const unsigned char eth[6] = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02};
    static const unsigned char payload[100];
    unsigned char ip[20];
    for (unsigned i = 0; i < sizeof ip; i++) ip[i] = (unsigned char)(0x10 + i);

    capture_buf *buf = capture_init(64);
    if (buf == NULL)
        return 1;
    capture(buf, eth, REC_ETH_HEADER, sizeof eth);
    capture(buf, eth, REC_MARK, 0);                       /* shows nowhere in the dump */
    capture(buf, payload, REC_IP_HEADER, sizeof payload); /* does not fit: dropped */
    capture(buf, ip, REC_IP_HEADER, sizeof ip);
    printf("capture in use: %u of %u bytes\n", (unsigned)capture_fill_size(buf),
           (unsigned)buf->total_size);

    printf("--- standard output ---");
    capture_dump(buf);

    printf("--- print service ---");
    cmd_prt_ctx ctx;
    cmd_prt_ctx_open(&ctx, stdout);
    capture_dump_be(&ctx, buf, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
    cmd_prt_ctx_close(&ctx);

    int ok = capture_fill_size(buf) == 8 + 12 + 4 + 24;
    free(buf);
    return ok ? 0 : 1;
}
