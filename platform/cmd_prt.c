/* Stand-in for the device's command-line print service: see cmd_prt.h. */
#include "cmd_prt.h"

#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

/* Text gathers in a heap buffer owned by the context and reaches the stream only in cmd_prt_send.
   cmd_prt splits its format at each '%' and passes literal runs and rendered arguments through
   append, the one place where the buffer grows. A context must be opened before the first print,
   and closing it frees the buffer, which sends keep for reuse. */
enum { FIRST_CAPACITY = 256 };

/* Appends n bytes to the collected text, growing it by doubling. Once memory
 * has run out the context keeps refusing until the next send, so a delivery
 * never shows text with a hole in the middle. */
static int append(cmd_prt_ctx *ctx, const char *bytes, size_t n) {
    if (ctx->failed)
        return -1;
    if (n == 0)
        return 0;
    /* Tested before adding, because a wrapped sum would look small, skip the growth and let memcpy
       run past the buffer. */
    if (n > SIZE_MAX - ctx->length) {
        ctx->failed = 1;
        return -1;
    }
    size_t need = ctx->length + n;
    if (need > ctx->capacity) {
        /* With 256 bytes held and 600 needed, doubling gives 512, then 1024. Where doubling would
           overflow, the exact need is taken instead. */
        size_t capacity = ctx->capacity != 0 ? ctx->capacity : FIRST_CAPACITY;
        while (capacity < need) capacity = capacity > SIZE_MAX / 2 ? need : capacity * 2;
        /* Kept apart from ctx->text because a failed realloc leaves the old block allocated, still
           to be sent and freed. */
        char *grown = realloc(ctx->text, capacity);
        if (grown == NULL) {
            ctx->failed = 1;
            return -1;
        }
        ctx->text = grown;
        ctx->capacity = capacity;
    }
    memcpy(ctx->text + ctx->length, bytes, n);
    ctx->length = need;
    return 0;
}

/* Renders one argument record; returns the number of bytes added or -1. */
static long render(cmd_prt_ctx *ctx, const cmd_prt_arg *arg) {
    if (arg == NULL)
        return -1;
    switch (arg->tag) {
    case CMD_PRT_TAG_U32_DEC: {
        uint32_t value;
        char digits[16];
        if (arg->value == NULL)
            return -1;
        /* Copied bytewise, so the value need not be aligned for a uint32_t. */
        memcpy(&value, arg->value, sizeof value);
        int n = snprintf(digits, sizeof digits, "%lu", (unsigned long)value);
        if (n < 0 || append(ctx, digits, (size_t)n) != 0)
            return -1;
        return n;
    }
    case CMD_PRT_TAG_TEXT: {
        const char *text = arg->value;
        size_t n = 0;
        if (text == NULL)
            return -1;
        if (arg->value_length == 0) {
            n = strlen(text);
        } else {
            while (n < arg->value_length && text[n] != '\0') n++;
        }
        if (append(ctx, text, n) != 0)
            return -1;
        return (long)n;
    }
    default: return -1;
    }
}

int cmd_prt_ctx_open(cmd_prt_ctx *ctx, FILE *stream) {
    ctx->stream = stream;
    /* Overwritten without a free, so a context in use must be closed before it is opened again. */
    ctx->text = NULL;
    ctx->length = 0;
    ctx->capacity = 0;
    ctx->failed = 0;
    return 0;
}

void cmd_prt_ctx_close(cmd_prt_ctx *ctx) {
    free(ctx->text);
    ctx->text = NULL;
    ctx->length = 0;
    ctx->capacity = 0;
    ctx->failed = 0;
}

int cmd_prt_arg_make(cmd_prt_arg *arg, uint32_t tag, const void *value, uint32_t value_length) {
    if (arg == NULL)
        return -1;
    arg->tag = tag;
    arg->value = value;
    arg->value_length = value_length;
    return 0;
}

int cmd_prt(void *print_context, const char *format, ...) {
    cmd_prt_ctx *ctx = print_context;
    if (ctx == NULL || format == NULL)
        return -1;

    va_list args;
    va_start(args, format);
    size_t added = 0;
    int status = 0;
    const char *p = format;
    while (*p != '\0') {
        const char *percent = strchr(p, '%');
        size_t run = percent != NULL ? (size_t)(percent - p) : strlen(p);
        if (append(ctx, p, run) != 0)
            status = -1;
        else
            added += run;
        p += run;
        if (*p == '\0')
            break;
        /* p is at a '%' */
        if (p[1] == 's') {
            /* The pointer is taken even after an earlier failure, which keeps later "%s" matched
               to their own arguments. */
            long n = render(ctx, va_arg(args, const cmd_prt_arg *));
            if (n < 0)
                status = -1;
            else
                added += (size_t)n;
            p += 2;
        } else if (p[1] == '%') {
            if (append(ctx, "%", 1) != 0)
                status = -1;
            else
                added += 1;
            p += 2;
        } else {
            /* Any other conversion is not ours: keep the '%' as text. */
            if (append(ctx, "%", 1) != 0)
                status = -1;
            else
                added += 1;
            /* Only the '%' is passed, so "%d" comes out unchanged and a '%' ending the format
               cannot carry p beyond the zero byte. */
            p += 1;
        }
    }
    va_end(args);
    if (status != 0)
        return -1;
    return added > INT_MAX ? INT_MAX : (int)added;
}

int cmd_prt_send(void *print_context) {
    cmd_prt_ctx *ctx = print_context;
    if (ctx == NULL)
        return -1;
    int status = ctx->failed ? -1 : 0;
    /* Text collected before a failure is still written, though the result is -1. */
    if (ctx->length != 0 && fwrite(ctx->text, 1, ctx->length, ctx->stream) != ctx->length)
        status = -1;
    if (fflush(ctx->stream) != 0)
        status = -1;
    /* Reset even when the write failed, so the next send does not repeat this text. */
    ctx->length = 0;
    ctx->failed = 0;
    return status;
}
