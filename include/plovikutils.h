/*
 * libplovikutils: small utilities for IP forwarding processes.
 *
 * One C interface for C99 and later and for C++. Every name below is a plain
 * C symbol of libplovikutils.so.1; names, parameter orders, structure layouts
 * and the sizes of the exported objects are the library's stable interface.
 * After the shared address types, each section below is one family of
 * functions, with a manual page of its own (plovikutils(3) lists them).
 *
 * Shared state: the text pools and their counters. Their functions are called
 * from one thread at a time (or under the caller's own lock); their _r forms
 * write the caller's buffer instead. Everything else keeps no state and may
 * run in any number of threads at once, ctime_with_usec among them: it leaves
 * alone the storage that ctime, asctime, localtime and gmtime share, so the
 * texts and fields they returned stay as they were.
 *
 * Four functions marked "Replaceable" are called by others of the library
 * through their exported names: a program's or a platform library's own
 * definition, keeping the same contract, then serves those calls too.
 */
#ifndef PLOVIKUTILS_H
#define PLOVIKUTILS_H

#include <stddef.h>
#include <stdint.h>
#include <sys/time.h>

#if defined(PLOVIKUTILS_BUILDING_LIBRARY) && defined(__GNUC__)
#define PLOVIKUTILS_API __attribute__((visibility("default")))
#else
#define PLOVIKUTILS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Shared address types                                                     */
/* ------------------------------------------------------------------------ */

/* IPv4 address or netmask in host order; 10.0.0.1 is 0x0A000001. */
typedef uint32_t ip_addr;

/* MAC address, 6 bytes in transmission order. */
typedef struct mac_addr {
    uint8_t bytes[6];
} mac_addr;

/* IPv6 address or netmask, 16 bytes in network order, aligned to 4 bytes.
 * `words` exists for alignment; its values depend on the host's byte order. */
typedef union ipv6_addr {
    uint8_t bytes[16];
    uint32_t words[4];
} ipv6_addr;

/* ------------------------------------------------------------------------ */
/* IPv4 and MAC address text                                                */
/* ------------------------------------------------------------------------ */

#define PLOVIKUTILS_IP_TEXT_SLOTS 4
#define PLOVIKUTILS_IP_TEXT_SLOT_SIZE 24
#define PLOVIKUTILS_MAC_TEXT_SLOTS 4
#define PLOVIKUTILS_MAC_TEXT_SLOT_SIZE 16

/* Rotating pools: each text call writes slot (counter mod 4), then adds 1.
 * The three IPv4 functions share ip_prefix_string and its counter. */
extern PLOVIKUTILS_API char ip_prefix_string[96];
extern PLOVIKUTILS_API uint32_t ip_prefix_string_next;
extern PLOVIKUTILS_API char mac_addr_string[64];
extern PLOVIKUTILS_API uint32_t mac_addr_string_next;

/* Texts "a.b.c.d", "a.b.c.d/%d" and "a.b.c.d:%x", cut to 23 characters.
 * Every value is printed, none is checked; never returns null. */
PLOVIKUTILS_API char *ip_addr_str(ip_addr addr);
PLOVIKUTILS_API char *ip_prefix_str(ip_addr addr, int32_t prefix_len);
PLOVIKUTILS_API char *ip_adj_str(ip_addr addr, uint32_t adjacency);

/* Text "xxxx.xxxx.xxxx" of the 6 bytes, lower case, always two digits per
 * byte; a null pointer gives the empty text and still takes a slot. */
PLOVIKUTILS_API char *mac_addr_str(const mac_addr *mac);

/* Longest text of each function below, its NUL included, for sizing buffers. */
#define PLOVIKUTILS_IP_ADDR_STR_SIZE 16   /* 255.255.255.255 */
#define PLOVIKUTILS_IP_PREFIX_STR_SIZE 28 /* 255.255.255.255/-2147483648 */
#define PLOVIKUTILS_IP_ADJ_STR_SIZE 25    /* 255.255.255.255:ffffffff */
#define PLOVIKUTILS_MAC_ADDR_STR_SIZE 15  /* abcd.ef01.0203 */

/* The same texts in the caller's buffer: exactly what snprintf(buf, size, ...)
 * of the text writes (cut to size - 1 characters and a NUL, nothing for size 0);
 * they return buf, touch no pool and keep no state, so threads may call them
 * at once. A null mac gives the empty text. */
PLOVIKUTILS_API char *ip_addr_str_r(ip_addr addr, char *buf, size_t size);
PLOVIKUTILS_API char *ip_prefix_str_r(ip_addr addr, int32_t prefix_len, char *buf, size_t size);
PLOVIKUTILS_API char *ip_adj_str_r(ip_addr addr, uint32_t adjacency, char *buf, size_t size);
PLOVIKUTILS_API char *mac_addr_str_r(const mac_addr *mac, char *buf, size_t size);

/* 1 when mac is not null and all six bytes are zero, else 0. */
PLOVIKUTILS_API int is_null_mac(const mac_addr *mac);

/* ------------------------------------------------------------------------ */
/* IPv6 address text                                                        */
/* ------------------------------------------------------------------------ */

#define PLOVIKUTILS_IPV6_TEXT_SLOTS 8
#define PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE 45

/* Rotating pool of 8 slots of 45 bytes shared by the three IPv6 functions.
 * ipv6_prefix_string and its counter are exported only; nothing uses them. */
extern PLOVIKUTILS_API char ipv6_address_string[360];
extern PLOVIKUTILS_API uint32_t ipv6_address_string_next;
extern PLOVIKUTILS_API char ipv6_prefix_string[256];
extern PLOVIKUTILS_API uint32_t ipv6_prefix_string_next;

/* Eight hex groups; a nonzero `compress` folds one run of zero groups to "::".
 * A null addr gives the empty text (plus the suffix) and still takes one slot;
 * never returns null. Texts are cut to 44 characters.
 * Groups are lower case without leading zeros. The fold follows this library's
 * own rule, not RFC 5952: a single zero group is folded too (1::1:1:1:1:1:1),
 * the all-zero address is "0::", and there is no dotted IPv4 tail
 * (::ffff:102:304).
 * Replaceable: ipv6_prefix_str and ipv6_adj_str call it through this name
 * and append their suffix in place to the text it returns (45 bytes). */
PLOVIKUTILS_API char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress);
PLOVIKUTILS_API char *ipv6_prefix_str(const ipv6_addr *addr, int32_t prefix_len, int32_t compress);
PLOVIKUTILS_API char *ipv6_adj_str(const ipv6_addr *addr, uint32_t adjacency);

/* Longest text of each function below, its NUL included, for sizing buffers. */
#define PLOVIKUTILS_IPV6_ADDR_STR_SIZE 40   /* 8 groups "ffff" and 7 ":" */
#define PLOVIKUTILS_IPV6_PREFIX_STR_SIZE 52 /* and "/-2147483648" */
#define PLOVIKUTILS_IPV6_ADJ_STR_SIZE 49    /* and ":ffffffff" */

/* The same texts in the caller's buffer, as for the IPv4 _r functions: what
 * snprintf(buf, size, ...) of the text writes; they return buf, touch no pool
 * and may run in any number of threads. They do not go through ipv6_addr_str. */
PLOVIKUTILS_API char *ipv6_addr_str_r(const ipv6_addr *addr, int32_t compress, char *buf,
                                      size_t size);
PLOVIKUTILS_API char *ipv6_prefix_str_r(const ipv6_addr *addr, int32_t prefix_len, int32_t compress,
                                        char *buf, size_t size);
PLOVIKUTILS_API char *ipv6_adj_str_r(const ipv6_addr *addr, uint32_t adjacency, char *buf,
                                     size_t size);

/* ------------------------------------------------------------------------ */
/* IPv4 netmasks                                                            */
/* ------------------------------------------------------------------------ */

/* 32 minus the count of zero bits below the lowest one bit; 0 for 0.
 * Contiguity is not checked: test with ip_is_mask_contiguous first. */
PLOVIKUTILS_API uint8_t ip_masktobits(uint32_t mask);

/* Netmask of the prefix length, 0 to 32; a length above 32 gives
 * 0xFFFFFFFF, as 32 does. */
PLOVIKUTILS_API uint32_t ip_bitstomask(uint32_t prefix_len);

/* 1 when the mask is ones followed only by zeros (33 such masks), else 0. */
PLOVIKUTILS_API int ip_is_mask_contiguous(uint32_t mask);

/* ------------------------------------------------------------------------ */
/* IPv6 addresses and masks                                                 */
/* ------------------------------------------------------------------------ */

/* Pointers are not checked and must each reach a whole ipv6_addr.
 * Note the orders: source before destination, prefix length before mask. */
PLOVIKUTILS_API void ipv6_addr_copy(const ipv6_addr *src, ipv6_addr *dst);

/* Writes exactly the 16 bytes of mask; a length above 128 gives all ones,
 * as 128 does. */
PLOVIKUTILS_API void ipv6_bits_to_mask(uint32_t prefix_len, ipv6_addr *mask);

/* 128 minus the count of zero bits below the lowest one bit; 0 for all zero.
 * Contiguity is not checked. */
PLOVIKUTILS_API uint8_t ipv6_mask_to_bits(const ipv6_addr *mask);

/* Truth values, 1 or 0: all 16 bytes zero; the two addresses byte-equal. */
PLOVIKUTILS_API int ipv6_is_zero_addr(const ipv6_addr *addr);
PLOVIKUTILS_API int ipv6_addr_is_same(const ipv6_addr *a, const ipv6_addr *b);

/* ------------------------------------------------------------------------ */
/* String hashes                                                            */
/* ------------------------------------------------------------------------ */

/* Hash of `length` bytes taken as 0..255, zero bytes included; with length 0
 * the data is not read and may be null. Results never exceed 0x7FFFFFFF. */
PLOVIKUTILS_API uint32_t rs_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t js_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t pjw_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t elf_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t bkdr_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t sdbm_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t djb_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t dek_hash(const void *data, uint32_t length);
PLOVIKUTILS_API uint32_t ap_hash(const void *data, uint32_t length);

/* ------------------------------------------------------------------------ */
/* Intrusive singly linked list                                             */
/* ------------------------------------------------------------------------ */

#define SLL_SIGNATURE 0x53c36a96u

/* List header. Set it up with sll_init before any other use; the link word
 * of each element is a pointer at element + link_offset. */
typedef struct sll_list {
    void *head;
    void *tail;
    uint32_t link_offset;
    uint32_t signature;
} sll_list;

/* Walk callback: element and the caller's argument; nonzero stops a mode-1 walk. */
typedef int32_t (*sll_walk_fn)(void *element, void *user_arg);

/* A null or not set-up header is refused: 0 or null, nothing written
 * (sll_init with a null header returns 0; sll_is_empty gives 1 for it).
 * A null element links nothing and gives 1 (sll_link_head, sll_link_tail);
 * sll_get_next of a null element and sll_walk with a null callback give null.
 * link_offset is a multiple of 4, so on 64-bit hosts the word may be unaligned.
 * Elements must stay valid while linked; an element is linked only once. */

/* 1 done, 0 refused: an offset that is not a multiple of 4 writes nothing.
 * Setting up a list that holds elements empties it; their link words stay. */
PLOVIKUTILS_API int sll_init(sll_list *list, uint32_t link_offset);
/* Truth values; a refused header counts as empty. */
PLOVIKUTILS_API int sll_is_initialized(const sll_list *list);
PLOVIKUTILS_API int sll_is_empty(const sll_list *list);
/* 1 done, 0 refused. The element's link word is overwritten, so it need not
 * be cleared first; nothing checks that the element is not already linked. */
PLOVIKUTILS_API int sll_link_head(sll_list *list, void *element);
PLOVIKUTILS_API int sll_link_tail(sll_list *list, void *element);
/* The first, the last, or the next element; null past the end, for an empty
 * list, for a removed element (its link word is null) and when refused. */
PLOVIKUTILS_API void *sll_get_head(const sll_list *list);
PLOVIKUTILS_API void *sll_get_tail(const sll_list *list);
/* Replaceable: sll_walk and sll_unlink step through this name, once from
 * each element they leave. A walk calls it once per element visited, a
 * mode-1 walk that stops at the k-th element k - 1 times; an unlink of the
 * k-th element k - 1 times, once per element for one not on the list or a
 * null one, and never on an empty list. Without a definition in the program
 * or an earlier library the steps are made inline and nothing calls it,
 * except in the builds that README "Replacing library functions" lists.
 * Telling which takes no lock: the list works from any thread and in a
 * child forked while another thread held a lock. */
PLOVIKUTILS_API void *sll_get_next(const sll_list *list, const void *element);
/* Calls callback on each element in list order. Mode 1 is a search: it stops
 * at the first nonzero result and returns that element, else null; any other
 * mode visits every element and returns null. The next element is read after
 * the callback returns, so unlinking the current element ends the walk (do
 * not free it there), and a tail linked at the last element is visited too. */
PLOVIKUTILS_API void *sll_walk(sll_list *list, sll_walk_fn callback, void *user_arg,
                               int32_t walk_mode);
/* 1 when removed (searched from the head; its link word becomes null); 0 with
 * nothing changed for an element not on the list, a null one, an empty list
 * or a refused header. */
PLOVIKUTILS_API int sll_unlink(sll_list *list, void *element);
/* Removes the first element: 1, and *removed receives it unless removed is
 * null (it is removed all the same); 0 for an empty list or a refused header,
 * *removed untouched. */
PLOVIKUTILS_API int sll_unlink_head(sll_list *list, void **removed);

/* ------------------------------------------------------------------------ */
/* Capture buffer                                                           */
/* ------------------------------------------------------------------------ */

#define PLOVIKUTILS_CAPTURE_HEADER_SIZE 8
#define PLOVIKUTILS_CAPTURE_REC_HEADER_SIZE 4
#define PLOVIKUTILS_CAPTURE_MAX_LENGTH 65535u

/* One heap block: this header, then records from offset 8 up to fill_size,
 * zero bytes up to total_size. Fields in host order; release with free(). */
typedef struct capture_buf {
    uint32_t total_size;
    uint32_t fill_size;
} capture_buf;

/* Record at a multiple of 4 in the block: this header, then `length` data
 * bytes (`data` in C), then zero pad bytes up to the next multiple of 4. */
typedef struct capture_rec {
    uint16_t type;
    uint16_t length;
#ifndef __cplusplus
    uint8_t data[]; /* at offset 4; C++ has no flexible array member, sizeof is 4 in both */
#endif
} capture_rec;

/* Block for `record_space` bytes rounded up to a multiple of 4, plus 8.
 * Null for 0, for sizes from 4294967285 up, and when memory runs out. */
PLOVIKUTILS_API capture_buf *capture_init(uint32_t record_space);

/* Appends a record; drops it whole when either pointer is null, when it does
 * not fit or when length exceeds 65535. Reports nothing. */
PLOVIKUTILS_API void capture(capture_buf *buf, const void *data, uint16_t type, uint32_t length);

/* Bare append: the caller has made the tests of capture(), except that a
 * length above 65535 is still refused.
 * Replaceable: capture appends each record it accepts through this name. */
PLOVIKUTILS_API void capture_copy(capture_buf *buf, const void *data, uint16_t type,
                                  uint32_t length);

/* Bytes of the block in use, header included; 0 for a null buffer. */
PLOVIKUTILS_API uint32_t capture_fill_size(const capture_buf *buf);

/* ------------------------------------------------------------------------ */
/* Capture dumps                                                            */
/* ------------------------------------------------------------------------ */

/* Hex dump to standard output. A record shows as the heading
 * "\nTYPE %d LENGTH %d\n", then "\n" and its data in 32-bit groups of 8 hex
 * digits, first byte first, 4 groups to a line parted by blanks, the last group
 * completed by the zero pad bytes, then "\n". Type 1 with de ad be ef 01 02:
 *     TYPE 1 LENGTH 6
 *     deadbeef 01020000
 * (each after an empty line). One "\n" ends the dump. Records of length 0
 * print nothing. A null buffer prints nothing. Standard output is not flushed. */
PLOVIKUTILS_API void capture_dump(const capture_buf *buf);

/* The same text through the command-line print service of `print_context`,
 * sent once at the end. A null buffer makes no call. Tags pass through:
 * type_tag and length_tag must render a uint32_t read through the value
 * pointer (value length 0), text_tag a group's 8 characters (value length 8);
 * the stand-in service's CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC and
 * CMD_PRT_TAG_TEXT give the text of capture_dump. */
PLOVIKUTILS_API void capture_dump_be(void *print_context, const capture_buf *buf, uint32_t type_tag,
                                     uint32_t length_tag, uint32_t text_tag);

/* One tagged value printed with a format holding one "%s" (cmd_prt_arg_make,
 * then cmd_prt). It does not send: cmd_prt_send delivers the output.
 * Replaceable: capture_dump_be prints every type, length and group through it. */
PLOVIKUTILS_API void print_tag(void *print_context, const char *format, uint32_t tag,
                               const void *value, uint32_t value_length);

/* ------------------------------------------------------------------------ */
/* Image version numbers                                                    */
/* ------------------------------------------------------------------------ */

/* Version tuple: hundreds, tens and units digit of a flat version, two zeros. */
typedef struct img_ver_tuple {
    uint32_t major;
    uint32_t minor;
    uint32_t maint;
    uint32_t reserved1;
    uint32_t reserved2;
} img_ver_tuple;

/* Digits before the first "(" and the first digit after it, as a number,
 * saturating at 2147483647 with errno ERANGE. Examines at most `bound`
 * characters; a bound below 1 or a null string gives 0. Never negative.
 * Digit runs of any length give the value of all their digits (leading zeros
 * count for nothing); errno is untouched unless the value saturates. */
PLOVIKUTILS_API int32_t img_ver_toi(const char *version, int32_t bound);

/* Splits 100..999 into its digits; other values or a null tuple write nothing. */
PLOVIKUTILS_API void img_ver_flat2tuple(uint32_t flat_version, img_ver_tuple *tuple);

/* ------------------------------------------------------------------------ */
/* Time text with microseconds                                              */
/* ------------------------------------------------------------------------ */

#define PLOVIKUTILS_CTIME_USEC_SIZE 32

/* A caller built with a 64-bit time_t where the C library's default has 32
 * bits (_TIME_BITS=64 on 32-bit glibc targets) passes the 16-byte struct
 * timeval: its calls go to ctime_with_usec_time64, as the C library's own do
 * to its 64-bit-time functions. Other callers reach ctime_with_usec itself. */
#if defined(__USE_TIME_BITS64) && defined(__TIMESIZE) && __TIMESIZE == 32
#define PLOVIKUTILS_TIME64_ENTRY(name) __asm__(#name "_time64")
#else
#define PLOVIKUTILS_TIME64_ENTRY(name)
#endif

/* "Tue Nov 14 22:13:20.123456 2023" in exactly 32 bytes of buf (local time,
 * as ctime shows it), for any seconds the caller's time_t holds.
 * Below 32 bytes buf gets "32 > N=buf_size_bytes given to ctime_with_usec"
 * (N the size given), always cut to the buffer. Never more than 32 bytes or
 * buf_size_bytes are written, nothing for a negative size.
 * Microseconds are the low 32 bits of tv_usec, unsigned; above 999999 their
 * first 6 digits show (1234567 gives ".123456").
 * Years that ctime does not write in 4 characters (all but 1000..9999 and
 * -999..-100), or a failed conversion, give the fixed 31 characters
 * "??? ??? ?? ??:??:??.?????? ????". errno is left as it was.
 * Pointers are not checked: time_value must be readable (it is not read for
 * a size below 32) and buf writable for the size given. */
PLOVIKUTILS_API void ctime_with_usec(const struct timeval *time_value, char *buf,
                                     int32_t buf_size_bytes)
    PLOVIKUTILS_TIME64_ENTRY(ctime_with_usec);

/* The entry for callers with a 64-bit time_t, under its own name; where
 * time_t has 64 bits by default it is ctime_with_usec itself. */
#if defined(__USE_TIME_BITS64) || (defined(__TIMESIZE) && __TIMESIZE == 64)
PLOVIKUTILS_API void ctime_with_usec_time64(const struct timeval *time_value, char *buf,
                                            int32_t buf_size_bytes);
#endif

#ifdef __cplusplus
}
#endif

#endif /* PLOVIKUTILS_H */
