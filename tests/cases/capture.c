/* Capture: the block's bytes written out by hand after each append, the
 * records it drops, and both dumps of it as text (standard output taken into
 * a file; the print service's output where the stand-in is built). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "check.h"
#include "plovikutils.h"
#ifdef PLOVIKUTILS_CASES_STAND_IN
#include <cmd_prt.h>
#endif

static const char two_records_text[] =
    "\n"
    "TYPE 1 LENGTH 6\n"
    "\n"
    "deadbeef 01020000\n"
    "\n"
    "TYPE 258 LENGTH 20\n"
    "\n"
    "10111213 14151617 18191a1b 1c1d1e1f\n"
    "20212223\n"
    "\n";

/* Stores in the machine's byte order, as the block does; memcpy allows any alignment. */
static void put_u16(unsigned char *at, uint16_t v) {
    memcpy(at, &v, 2);
}

static void put_u32(unsigned char *at, uint32_t v) {
    memcpy(at, &v, 4);
}

/* The text of a stream from its start, into out (size bytes, zero-ended). */
static void read_back(FILE *stream, char *out, size_t size) {
    /* At most size - 1 bytes are read, which leaves room for the zero byte; longer text is cut.
       size must be at least 1. */
    size_t n;
    rewind(stream);
    n = fread(out, 1, size - 1, stream);
    out[n] = '\0';
}

/* Points descriptor 1 at a temporary file for the length of one dump, then restores it from the
   saved copy. On failure it records a failed check and leaves out empty, so the caller can still
   compare it. */
static void dump_to_stdout(const capture_buf *buf, char *out, size_t size) {
    FILE *file = tmpfile();
    int saved;
    /* Text already waiting in the buffer would otherwise end up in the file. */
    fflush(stdout);
    saved = dup(1);
    if (file == NULL || saved < 0 || dup2(fileno(file), 1) < 0) {
        check_text("standard output taken into a file", "failed", "done");
        out[0] = '\0';
        return;
    }
    capture_dump(buf);
    /* This flush has to come before descriptor 1 is restored, or the buffered dump would go to the
       real output. */
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    read_back(file, out, size);
    fclose(file);
}

/* want is carried from step to step and changed by hand as the block should change, so each
   comparison builds on the ones before it and their order matters. */
void run_capture(void) {
    static const unsigned char first[] = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02};
    unsigned char second[20], want[64];
    char text[512];
    capture_buf *buf;
    int i;
    for (i = 0; i < 20; ++i) {
        second[i] = (unsigned char)(0x10 + i);
    }

    check_value("capture_init(0) is refused", capture_init(0) == NULL, 1);
    /* Rounded up to a multiple of 4 this is 4294967288, and the 8 header bytes bring it to 2^32,
       one more than 32 bits can hold. */
    check_value("capture_init(4294967285) is refused", capture_init(4294967285u) == NULL, 1);
    buf = capture_init(55); /* rounded up to 56, and 8 of header */
    if (buf == NULL) {
        check_text("capture_init(55)", "null", "a block");
        return;
    }
    memset(want, 0, sizeof want);
    put_u32(want, 64);
    put_u32(want + 4, 8);
    check_value("a new block", memcmp(buf, want, 64) == 0, 1);

    capture(buf, first, 1, sizeof first);
    /* The fill goes from 8 to 8 + 4 + 6 = 18, rounded up to 20. The pad bytes at 18 and 19 stay
       zero in want. */
    put_u32(want + 4, 20);
    put_u16(want + 8, 1);
    put_u16(want + 10, 6);
    memcpy(want + 12, first, 6);
    check_value("the block after the first record", memcmp(buf, want, 64) == 0, 1);

    capture(buf, second, 258, sizeof second);
    /* 20 + 4 + 20 = 44, already a multiple of 4, so no padding follows. */
    put_u32(want + 4, 44);
    put_u16(want + 20, 258);
    put_u16(want + 22, 20);
    memcpy(want + 24, second, 20);
    check_value("the block after the second record", memcmp(buf, want, 64) == 0, 1);
    check_value("capture_fill_size", capture_fill_size(buf), 44);

    /* Dropped whole: no data, too long for the rest of the block, past 65535. */
    capture(buf, NULL, 3, 4);
    /* 44 + 4 + 17 = 65, one byte past the block's 64. */
    capture(buf, second, 3, 17);
    capture(NULL, second, 3, 4);
    /* second holds only 20 bytes, so this length has to be refused before any data is read. */
    capture(buf, second, 3, 65536);
    check_value("the block after the dropped records", memcmp(buf, want, 64) == 0, 1);
    check_value("capture_fill_size of a null buffer", capture_fill_size(NULL), 0);

    dump_to_stdout(buf, text, sizeof text);
    check_text("capture_dump", text, two_records_text);
    dump_to_stdout(NULL, text, sizeof text);
    check_text("capture_dump of a null buffer", text, "");

#ifdef PLOVIKUTILS_CASES_STAND_IN
    {
        FILE *file = tmpfile();
        cmd_prt_ctx ctx;
        if (file == NULL) {
            check_text("a file for the print service", "failed", "done");
        } else {
            cmd_prt_ctx_open(&ctx, file);
            capture_dump_be(&ctx, buf, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
            /* The context is closed first and the file read afterwards; the file itself stays open
               until fclose. */
            cmd_prt_ctx_close(&ctx);
            read_back(file, text, sizeof text);
            fclose(file);
            check_text("capture_dump_be through the stand-in", text, two_records_text);
        }
    }
#endif
    free(buf);
}
