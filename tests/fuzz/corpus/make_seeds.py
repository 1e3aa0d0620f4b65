#!/usr/bin/env python3
"""Writes the seed corpus of every harness next to this script.

Each seed is a small hand-made case in the harness's input layout (values
big-endian, as fuzz::Reader reads them): the documented examples and the
edges the harness should start from. Run it again after changing a layout;
files it does not know (regression inputs) are left alone.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def u8(v): return struct.pack(">B", v & 0xFF)
def u16(v): return struct.pack(">H", v & 0xFFFF)
def u32(v): return struct.pack(">I", v & 0xFFFFFFFF)
def u64(v): return struct.pack(">Q", v & 0xFFFFFFFFFFFFFFFF)
def hexb(s): return bytes.fromhex(s.replace(" ", ""))


def write(harness, name, data):
    d = os.path.join(HERE, harness)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# fuzz_hash: the bytes are the data.
write("fuzz_hash", "abc", b"abc")
write("fuzz_hash", "ff", b"\xff")
write("fuzz_hash", "two_zeros", b"\x00\x00")
write("fuzz_hash", "sentence", b"The quick brown fox jumps over the lazy dog")

# fuzz_netmask: mask u32, sel u8, len4 u32, len6 u32, a[16], b[16].
write("fuzz_netmask", "contiguous",
      u32(0xFFFFFF00) + u8(0) + u32(24) + u32(64) + b"\xff" * 8 + b"\0" * 8 + b"\0" * 16)
write("fuzz_netmask", "holes",
      u32(0xFF00FF00) + u8(0x4F) + u32(32) + u32(128)
      + hexb("20010db8000000000000000000000001") + b"\0" * 16)
write("fuzz_netmask", "out_of_range",
      u32(0x00000001) + u8(0x80) + u32(33) + u32(129) + b"\0" * 15 + b"\x01" + b"\xff" * 16)

# fuzz_ipv4_mac_text: steps of op u8 and its values
#   op%6 0/1/2: ip_addr_str/ip_prefix_str/ip_adj_str, addr u32, value i32
#   3: mac, 6 bytes; 4: null mac; 5: set a counter, u32 (0x80 near the wrap, 0x40 mac)
def ip(op, addr, value): return u8(op) + u32(addr) + u32(value)
write("fuzz_ipv4_mac_text", "examples",
      ip(0, 0xC0A80001, 0) + ip(1, 0x0A000000, 8) + ip(2, 0x0A000001, 0x1F)
      + u8(3) + hexb("001b2c3d4eff") + u8(3) + hexb("abcdef010203") + u8(0x83) + b"\0" * 6)
write("fuzz_ipv4_mac_text", "cut_texts",
      ip(1, 0xFFFFFFFF, -2147483648) + ip(2, 0xFFFFFFFF, -1) + ip(1, 0xFFFFFFFF, -1))
write("fuzz_ipv4_mac_text", "wrap",
      u8(0x85) + u32(0) + ip(0, 1, 0) + ip(0, 2, 0) + ip(0, 3, 0) + ip(0, 4, 0)
      + u8(0xC5) + u32(1) + u8(3) + b"\x01" * 6 + u8(4) + u8(3) + b"\x02" * 6)

# fuzz_ipv6_text: steps of op u8, address 16 bytes, zero-group mask u8,
# flag i32, value i32; op%8 0-1 addr, 2-3 prefix, 4-5 adj, 6 null address,
# 7 set the counter (0x40 near the wrap); 0x80 keeps the value below 256.
def v6(op, addr, flag, value, zeros=0):
    return u8(op) + hexb(addr) + u8(zeros) + u32(flag) + u32(value)
write("fuzz_ipv6_text", "runs",
      v6(0, "0001 0000 0000 0001 0000 0000 0000 0001", 1, 0)
      + v6(0, "0001 0000 0000 0100 0100 0000 0000 0100", 1, 0)
      + v6(0, "1200 0000 0000 0012 1200 0000 0000 0012", 1, 0)
      + v6(0, "0000 0000 1200 0000 0000 1200 0000 0000", -7, 0)
      + v6(1, "0001 0000 0000 0001 0000 0000 0001 0001", 0, 0))
write("fuzz_ipv6_text", "fixed_texts",
      v6(2, "0000 0000 0000 0000 0000 0000 0000 0000", 1, 0)
      + v6(2, "0000 0000 0000 0000 0000 0000 0000 0001", 0, 128)
      + v6(4, "2001 0db8 0000 0000 0000 0000 0000 0000", 1, 0xABC))
write("fuzz_ipv6_text", "longest",
      v6(2, "ffff ffff ffff ffff ffff ffff ffff ffff", 1, 128)
      + v6(4, "ffff ffff ffff ffff ffff ffff ffff ffff", 1, 0xFFFFFFFF)
      + v6(0x47, "0000 0000 0000 0000 0000 0000 0000 0000", 0, 0)
      + v6(6, "0000 0000 0000 0000 0000 0000 0000 0000", 1, 5)
      + v6(4, "fe80 0000 0000 0000 0202 b3ff fe1e 8329", 1, 0x1F))

# fuzz_list: header bytes (2 pointers and 2 words of this host), a fill seed
# u8, then steps: op u8 %13 and its bytes (see fuzz_list.cpp).
HEADER = b"\0" * (2 * struct.calcsize("P") + 8)
INIT8, HEAD, TAIL, UNLINK, UNHEAD, NEXT, SEARCH, WUNLINK, WAPPEND, SPOIL, NULLH = (
    b"\x00\x02", b"\x01", b"\x03", b"\x05", b"\x06", b"\x07", b"\x08", b"\x09",
    b"\x0a", b"\x0b", b"\x0c")
write("fuzz_list", "build_and_search",
      HEADER + u8(7) + INIT8 + TAIL + u8(0) + TAIL + u8(1) + TAIL + u8(2)
      + SEARCH + u8(1) + u16(0b010) + u8(129) + SEARCH + u8(0) + u16(0b010) + u8(1)
      + NEXT + u8(2) + UNLINK + u8(1) + UNHEAD + u8(1) + UNLINK + u8(10))
write("fuzz_list", "heads_and_walks",
      HEADER + u8(0) + HEAD + u8(0x80) + INIT8 + HEAD + u8(0x80) + HEAD + u8(3)
      + HEAD + u8(4) + WUNLINK + u8(0) + WAPPEND + u8(3) + INIT8 + NEXT + u8(3))
write("fuzz_list", "refused",
      HEADER + u8(1) + TAIL + u8(0) + NULLH + u8(0) + b"\x00\x01" + INIT8 + TAIL + u8(0)
      + SPOIL + u32(0x53c36a97) + TAIL + u8(1) + UNHEAD + u8(1) + SEARCH + u8(1)
      + u16(0xFFFF) + u8(1) + b"\x00\x03")

# fuzz_capture: mode u8, space u32, then steps: op u8 (%8: 0-3 capture,
# 4 null data, 5 null buffer, 6 capture_copy, 7 dump), type u16, length
# selector u8 and its bytes, data bytes.
def rec(type_, data):
    return u8(0) + u16(type_) + u8(4) + u8(len(data)) + data
write("fuzz_capture", "layout",
      u8(0) + u32(24) + rec(1, hexb("010203040506")) + rec(2, b"") + rec(7, hexb("01020304"))
      + rec(8, b"") + u8(7))
write("fuzz_capture", "dump_example",
      u8(0) + u32(100) + rec(1, hexb("deadbeef0102")) + rec(258, bytes(range(0x10, 0x24)))
      + u8(7) + u8(4) + u16(3) + u8(4) + u8(2) + u8(5) + u16(3) + u8(4) + u8(2))
write("fuzz_capture", "longest_record",
      u8(0x20) + u32(65600) + u8(0) + u16(0xFFFF) + u8(6) + u8(0) + u8(7)
      + u8(6) + u16(1) + u8(0) + u8(3) + b"abc")
write("fuzz_capture", "overlong",
      u8(0) + u32(64) + u8(0) + u16(1) + u8(0x87) + u8(0) + u8(0) + u16(1) + u8(7)
      + u16(0) + u8(6) + u16(1) + u8(7) + u16(0))
write("fuzz_capture", "refused_size", u8(0x80) + u32(0))

# fuzz_version: mode u8 (1 any bound, 2 any flat version, 4 unterminated),
# bound i32, flat u32, then the version text.
def ver(text, bound=100, flat=427, mode=0):
    return u8(mode) + u32(bound) + u32(flat) + text
write("fuzz_version", "version", ver(b"4.2(7)X1(3)"))
write("fuzz_version", "letters", ver(b"V12.a3(4)", flat=100))
write("fuzz_version", "overflow", ver(b"2147483648", flat=999))
write("fuzz_version", "bound_at_digit", ver(b"4.2(7)", bound=5, flat=1000, mode=4))
write("fuzz_version", "high_bytes", ver(b"\xb2\xb3(\xb9", bound=-1, flat=99))

# fuzz_time_text: mode u8 (1 any seconds, 2 any size), seconds u64,
# microseconds i32, size i32.
def tv(sec, usec, size, mode=0):
    return u8(mode) + u64(sec) + u32(usec) + u32(size)
write("fuzz_time_text", "example", tv(1700000000, 123456, 32))
write("fuzz_time_text", "epoch_large_buffer", tv(0, 0, 64))
write("fuzz_time_text", "short_buffer", tv(-1, 7, 16))
write("fuzz_time_text", "usec_wide", tv(86399, -1, 31))
write("fuzz_time_text", "far_year", tv(0x7FFFFFFFFFFFFFFF, 999999, 40, mode=1))
