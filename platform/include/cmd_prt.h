/*
 * Stand-in for the device's command-line print service.
 *
 * A print context collects the text of its cmd_prt calls in memory and
 * delivers all of it, in one write, to the stream it was opened on when
 * cmd_prt_send is called. cmd_prt copies its format and puts the rendered
 * argument in place of each "%s"; "%%" gives one "%". Values travel as
 * argument records made by cmd_prt_arg_make, whose tag says how to render
 * the value.
 *
 * On the device the platform's own library provides cmd_prt_arg_make,
 * cmd_prt and cmd_prt_send; the cmd_prt_ctx_* calls exist only here, for
 * callers and tests on a development host.
 */
#ifndef CMD_PRT_H
#define CMD_PRT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Tags: how cmd_prt renders the value of an argument record. */
enum {
    /* value points to a uint32_t, printed in unsigned decimal; the value
     * length is ignored. */
    CMD_PRT_TAG_U32_DEC = 1,
    /* value points to characters, printed unchanged: value length bytes, or
     * fewer when a zero byte comes first; a value length of 0 prints up to
     * the zero byte. */
    CMD_PRT_TAG_TEXT = 2
};

/* One argument of cmd_prt. It only points at the value: the value must stay
 * readable until the cmd_prt call that prints it returns. */
typedef struct cmd_prt_arg {
    uint32_t tag;
    const void *value;
    uint32_t value_length;
} cmd_prt_arg;

/* A print context. Treat the fields as private. */
typedef struct cmd_prt_ctx {
    FILE *stream;    /* receives the text on cmd_prt_send */
    char *text;      /* collected text, not ended by a zero byte */
    size_t length;   /* bytes collected since the last send */
    size_t capacity; /* bytes allocated at text */
    int failed;      /* memory ran out: text was lost since the last send */
} cmd_prt_ctx;

/* Sets ctx up for output to stream (not null). Returns 0. */
int cmd_prt_ctx_open(cmd_prt_ctx *ctx, FILE *stream);

/* Releases what ctx holds; text not yet sent is dropped. */
void cmd_prt_ctx_close(cmd_prt_ctx *ctx);

/* Fills arg. Returns 0, or -1 (arg untouched) when arg is null. */
int cmd_prt_arg_make(cmd_prt_arg *arg, uint32_t tag, const void *value, uint32_t value_length);

/* Adds the format's text to the context, taking one cmd_prt_arg pointer from
 * the variable arguments for each "%s". Returns the number of characters
 * added, or -1 for a null context, a null argument pointer or an unknown
 * tag (its place stays empty), or when memory ran out. */
int cmd_prt(void *print_context, const char *format, ...);

/* Writes all text collected since the last send to the context's stream,
 * flushes it and starts collecting afresh. Returns 0, or -1 when the write
 * failed or text was lost. */
int cmd_prt_send(void *print_context);

#ifdef __cplusplus
}
#endif

#endif /* CMD_PRT_H */
