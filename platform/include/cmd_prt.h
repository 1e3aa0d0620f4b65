/* Stand-in for the device's command-line print service (placeholder). */
#ifndef CMD_PRT_H
#define CMD_PRT_H
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef struct cmd_prt_arg {
    uint32_t tag;
    const void *value;
    uint32_t value_length;
} cmd_prt_arg;
int cmd_prt_arg_make(cmd_prt_arg *arg, uint32_t tag, const void *value, uint32_t value_length);
int cmd_prt(void *print_context, const char *format, ...);
int cmd_prt_send(void *print_context);
#ifdef __cplusplus
}
#endif
#endif
