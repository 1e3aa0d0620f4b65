/* qemu TCG plugin (plugin API version 1, as in qemu 7.2) that counts executed
 * guest instructions, for tests/device_cost/device_cost.py, and can record what ran for
 * the cycle models (tests/device_cost/cycles). It is built for the host by the project
 * (tests/device_cost/CMakeLists.txt) and loaded with
 *
 *     qemu-ppc -plugin libqemu_icount.so[,mode=tb][,trace=FILE] -d plugin -D LOG program ...
 *
 * It writes "insns: N" when the program exits and, each time the guest runs
 * the marker instruction, "mark: N" with the count so far, so that one run can
 * measure many loops. The marker is "xori r0,r0,0x1cc7": no compiler emits an
 * XOR that leaves a register's other bits alone, and the program declares r0
 * clobbered. With mode=tb the count goes up once per translated block when it
 * starts, so a mark includes the rest of its block; two marks in the same
 * block of code differ by exactly what ran between them.
 *
 * With trace=FILE it also writes to FILE, as 32-bit words in the host's byte
 * order, every block once when qemu translates it (TRACE_BLOCK, its number,
 * its address, its instruction count and its instruction words) and the
 * blocks executed, by number, with the markers in between (TRACE_MARK). A
 * row's loops repeat the same blocks over and over, so a run of numbers equal
 * to those a fixed distance back is written as one TRACE_COPY (distance,
 * length): the file stays small and its reader rebuilds the exact sequence.
 * A block counts when it starts, as with mode=tb, and the marker's block is
 * the last of the segment it ends.
 *
 * The few API declarations are written out here, as qemu 7.2 has them: no
 * Debian package ships qemu-plugin.h. The plugin refuses to run under a qemu
 * whose plugin interface is not the one they were copied from. */
#include <inttypes.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
typedef struct qemu_info_t {
    const char *target_name;
    struct {
        int min;
        int cur;
    } version;
    bool system_emulation;
    union {
        struct {
            int smp_vcpus;
            int max_vcpus;
        } system;
    };
} qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t, struct qemu_plugin_tb *);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int, void *);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t, void *);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t, qemu_plugin_vcpu_tb_trans_cb_t);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *, enum qemu_plugin_op, void *,
                                              uint64_t);
void qemu_plugin_register_vcpu_insn_exec_inline(struct qemu_plugin_insn *, enum qemu_plugin_op,
                                                void *, uint64_t);
void qemu_plugin_register_vcpu_insn_exec_cb(struct qemu_plugin_insn *, qemu_plugin_vcpu_udata_cb_t,
                                            enum qemu_plugin_cb_flags, void *);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *);
struct qemu_plugin_insn *qemu_plugin_tb_get_insn(const struct qemu_plugin_tb *, size_t);
const void *qemu_plugin_insn_data(const struct qemu_plugin_insn *);
size_t qemu_plugin_insn_size(const struct qemu_plugin_insn *);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *, qemu_plugin_vcpu_udata_cb_t,
                                          enum qemu_plugin_cb_flags, void *);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb *);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t, qemu_plugin_udata_cb_t, void *);
void qemu_plugin_outs(const char *);

/* The plugin interface these declarations come from (qemu 7.2's). */
enum { written_for_api = 1 };
__attribute__((visibility("default"))) int qemu_plugin_version = written_for_api;

/* xori r0,r0,0x1cc7 as it lies in the guest's (big-endian) memory. */
static const unsigned char marker[4] = {0x68, 0x00, 0x1c, 0xc7};

static uint64_t insn_count;
static bool per_tb;

/* The trace's record tags; block numbers stay below them. */
enum { TRACE_MARK = 0xFFFFFFFFu, TRACE_BLOCK = 0xFFFFFFFEu, TRACE_COPY = 0xFFFFFFFDu };
enum { HISTORY = 1u << 16, SHORTEST_COPY = 4 };

static FILE *trace;
static uint32_t next_block;
/* The executed block numbers; last_seen[n] is where block n last ran. */
static uint32_t history[HISTORY];
static uint64_t position;
static uint64_t last_seen[1u << 20];
static uint64_t copy_distance;
static uint64_t copy_length;

static void put_word(uint32_t w) {
    fwrite(&w, sizeof w, 1, trace);
}

/* A copy too short to pay for its record goes out as its numbers. */
static void end_copy(void) {
    if (copy_length == 0)
        return;
    if (copy_length < SHORTEST_COPY) {
        for (uint64_t k = copy_length; k > 0; k--) put_word(history[(position - k) % HISTORY]);
    } else {
        put_word(TRACE_COPY);
        put_word((uint32_t)copy_distance);
        put_word((uint32_t)copy_length);
    }
    copy_length = 0;
}

static void on_block(unsigned int vcpu, void *udata) {
    (void)vcpu;
    uint32_t block = (uint32_t)(uintptr_t)udata;
    if (copy_length > 0 && history[(position - copy_distance) % HISTORY] != block)
        end_copy();
    if (copy_length == 0) {
        uint64_t seen = last_seen[block];
        if (seen != 0 && position + 1 - seen < HISTORY) {
            copy_distance = position + 1 - seen;
        } else {
            put_word(block);
            copy_distance = 0;
        }
    }
    if (copy_distance != 0)
        copy_length++;
    history[position % HISTORY] = block;
    last_seen[block] = ++position;
}

static void print_count(const char *what) {
    char line[64];
    snprintf(line, sizeof line, "%s: %" PRIu64 "\n", what, insn_count);
    qemu_plugin_outs(line);
}

static void on_marker(unsigned int vcpu, void *udata) {
    (void)vcpu;
    (void)udata;
    print_count("mark");
    if (trace) {
        end_copy();
        copy_distance = 0;
        put_word(TRACE_MARK);
    }
}

static void record_block(struct qemu_plugin_tb *tb, size_t n) {
    uint32_t block = next_block++;
    if (block >= sizeof last_seen / sizeof last_seen[0]) {
        qemu_plugin_outs("trace: too many blocks\n");
        return;
    }
    end_copy();
    copy_distance = 0;
    put_word(TRACE_BLOCK);
    put_word(block);
    put_word((uint32_t)qemu_plugin_tb_vaddr(tb));
    put_word((uint32_t)n);
    for (size_t i = 0; i < n; i++) {
        const unsigned char *b = qemu_plugin_insn_data(qemu_plugin_tb_get_insn(tb, i));
        put_word((uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]);
    }
    qemu_plugin_register_vcpu_tb_exec_cb(tb, on_block, QEMU_PLUGIN_CB_NO_REGS,
                                         (void *)(uintptr_t)block);
}

static bool is_marker(const struct qemu_plugin_insn *insn) {
    return qemu_plugin_insn_size(insn) == sizeof marker &&
           memcmp(qemu_plugin_insn_data(insn), marker, sizeof marker) == 0;
}

static void on_translate(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
    (void)id;
    size_t n = qemu_plugin_tb_n_insns(tb);
    if (per_tb)
        qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &insn_count, n);
    if (trace)
        record_block(tb, n);
    for (size_t i = 0; i < n; i++) {
        struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
        if (!per_tb)
            qemu_plugin_register_vcpu_insn_exec_inline(insn, QEMU_PLUGIN_INLINE_ADD_U64,
                                                       &insn_count, 1);
        if (is_marker(insn))
            qemu_plugin_register_vcpu_insn_exec_cb(insn, on_marker, QEMU_PLUGIN_CB_NO_REGS, NULL);
    }
}

static void on_exit(qemu_plugin_id_t id, void *p) {
    (void)id;
    (void)p;
    print_count("insns");
    if (trace) {
        end_copy();
        fclose(trace);
        trace = NULL;
    }
}

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const qemu_info_t *info, int argc,
                                                               char **argv) {
    /* The declarations above are qemu 7.2's, written out by hand because no
     * Debian package ships qemu-plugin.h. qemu checks only that it still
     * takes version 1; a qemu whose own interface is newer may have moved
     * what is declared here, so stop rather than count wrongly. */
    if (info->version.cur != written_for_api) {
        fprintf(stderr,
                "qemu_icount: written for the plugin interface version %d of qemu 7.2, "
                "this qemu has version %d (%d at the least): compare the declarations in "
                "tests/device_cost/qemu_icount.c with this qemu's qemu-plugin.h and raise "
                "written_for_api\n",
                written_for_api, info->version.cur, info->version.min);
        return 1;
    }
    for (int i = 0; i < argc; i++) {
        if (strcmp(argv[i], "mode=tb") == 0)
            per_tb = true;
        if (strncmp(argv[i], "trace=", 6) == 0) {
            trace = fopen(argv[i] + 6, "wb");
            if (!trace)
                return 1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, on_translate);
    qemu_plugin_register_atexit_cb(id, on_exit, NULL);
    return 0;
}
