/*
 * libplovikutils: small utilities for IP forwarding processes.
 *
 * One C interface for C99 and later and for C++. Every name below is a plain
 * C symbol of libplovikutils.so.1; names, parameter orders, structure layouts
 * and the sizes of the exported objects are the library's stable interface.
 *
 * Shared state: the text pools and their counters. Their functions are called
 * from one thread at a time (or under the caller's own lock); their _r forms
 * write the caller's buffer instead. Everything else keeps no state, except
 * that ctime_with_usec uses the process-wide ctime text.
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
 * (::ffff:102:304). ipv6_prefix_str and ipv6_adj_str call ipv6_addr_str by
 * its exported name, so a program that replaces it changes their texts too. */
PLOVIKUTILS_API char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress);
PLOVIKUTILS_API char *ipv6_prefix_str(const ipv6_addr *addr, int32_t prefix_len,
                                      int32_t compress);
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
PLOVIKUTILS_API char *ipv6_prefix_str_r(const ipv6_addr *addr, int32_t prefix_len,
                                        int32_t compress, char *buf, size_t size);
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
PLOVIKUTILS_API int sll_init(sll_list *list, uint32_t link_offset);
PLOVIKUTILS_API int sll_is_initialized(const sll_list *list);
PLOVIKUTILS_API int sll_is_empty(const sll_list *list);
PLOVIKUTILS_API int sll_link_head(sll_list *list, void *element);
PLOVIKUTILS_API int sll_link_tail(sll_list *list, void *element);
PLOVIKUTILS_API void *sll_get_head(const sll_list *list);
PLOVIKUTILS_API void *sll_get_tail(const sll_list *list);
PLOVIKUTILS_API void *sll_get_next(const sll_list *list, const void *element);
PLOVIKUTILS_API void *sll_walk(sll_list *list, sll_walk_fn callback,
                               void *user_arg, int32_t walk_mode);
PLOVIKUTILS_API int sll_unlink(sll_list *list, void *element);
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
 * bytes, then zero pad bytes up to the next multiple of 4. */
typedef struct capture_rec {
    uint16_t type;
    uint16_t length;
} capture_rec;

/* Block for `record_space` bytes rounded up to a multiple of 4, plus 8.
 * Null for 0, for sizes from 4294967285 up, and when memory runs out. */
PLOVIKUTILS_API capture_buf *capture_init(uint32_t record_space);

/* Appends a record; drops it whole when either pointer is null, when it does
 * not fit or when length exceeds 65535. Reports nothing. */
PLOVIKUTILS_API void capture(capture_buf *buf, const void *data, uint16_t type,
                             uint32_t length);

/* Bare append: the caller has made the tests of capture(), except that a
 * length above 65535 is still refused. */
PLOVIKUTILS_API void capture_copy(capture_buf *buf, const void *data,
                                  uint16_t type, uint32_t length);

/* Bytes of the block in use, header included; 0 for a null buffer. */
PLOVIKUTILS_API uint32_t capture_fill_size(const capture_buf *buf);

/* ------------------------------------------------------------------------ */
/* Capture dumps                                                            */
/* ------------------------------------------------------------------------ */

/* Hex dump to standard output, 16 bytes to a line; records of length 0 print
 * nothing. A null buffer prints nothing. Standard output is not flushed. */
PLOVIKUTILS_API void capture_dump(const capture_buf *buf);

/* The same text through the command-line print service of `print_context`,
 * sent once at the end. A null buffer makes no call. Tags pass through. */
PLOVIKUTILS_API void capture_dump_be(void *print_context, const capture_buf *buf,
                                     uint32_t type_tag, uint32_t length_tag,
                                     uint32_t text_tag);

/* One tagged value printed with a format holding one "%s". */
PLOVIKUTILS_API void print_tag(void *print_context, const char *format,
                               uint32_t tag, const void *value,
                               uint32_t value_length);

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
PLOVIKUTILS_API void img_ver_flat2tuple(uint32_t flat_version,
                                        img_ver_tuple *tuple);

/* ------------------------------------------------------------------------ */
/* Time text with microseconds                                              */
/* ------------------------------------------------------------------------ */

#define PLOVIKUTILS_CTIME_USEC_SIZE 32

/* "Tue Nov 14 22:13:20.123456 2023" in exactly 32 bytes of buf (local time).
 * Below 32 bytes the buffer gets the size message cut to fit; never more
 * than 32 bytes or buf_size_bytes are written, nothing for a negative size.
 * Seconds that ctime cannot show in 24 characters (years before 1000 or after
 * 9999 with a 64-bit time_t, or a failed conversion) give the fixed 31
 * characters "??? ??? ?? ??:??:??.?????? ????". errno is left as it was. */
PLOVIKUTILS_API void ctime_with_usec(const struct timeval *time_value,
                                     char *buf, int32_t buf_size_bytes);

#ifdef __cplusplus
}
#endif

#endif /* PLOVIKUTILS_H */
