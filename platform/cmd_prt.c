/* Placeholder stand-in; replaced by the full print context. */
#include "cmd_prt.h"
int cmd_prt_arg_make(cmd_prt_arg *arg, uint32_t tag, const void *value, uint32_t value_length)
{ arg->tag = tag; arg->value = value; arg->value_length = value_length; return 0; }
int cmd_prt(void *print_context, const char *format, ...) { (void)print_context; (void)format; return 0; }
int cmd_prt_send(void *print_context) { (void)print_context; return 0; }
