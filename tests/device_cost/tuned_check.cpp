// The builds the device-cost check measures give what the generic build gives:
// each hash against its plain form at every length to past where the blocks
// of every tuning start, at four alignments, and the address texts against
// their snprintf forms over the driver's inputs. Run under qemu-ppc on each
// core's build and on every sweep build (tests/device_cost/tuned_builds.cmake), where the
// blocks are taken always or never, so both paths of every hash are run at
// every length with each core's -mcpu. Exits 1 naming the first difference.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "addr_text_inputs.h"
#include "plovikutils.h"
#include "reference/hashes.h"
#include "reference/ipv4_mac_text.h"
#include "reference/ipv6_text.h"

namespace {

using HashFn = uint32_t (*)(const void *, uint32_t);

struct HashPair {
    const char *name;
    HashFn ours;
    HashFn plain;
};

const HashPair hashes[] = {
    {"rs", rs_hash, reference::rs_hash},       {"js", js_hash, reference::js_hash},
    {"pjw", pjw_hash, reference::pjw_hash},    {"elf", elf_hash, reference::elf_hash},
    {"bkdr", bkdr_hash, reference::bkdr_hash}, {"sdbm", sdbm_hash, reference::sdbm_hash},
    {"djb", djb_hash, reference::djb_hash},    {"dek", dek_hash, reference::dek_hash},
    {"ap", ap_hash, reference::ap_hash},
};

unsigned char bytes[4096 + 4];

bool hashes_match() {
    std::mt19937 rng(24u);
    for (unsigned char &b : bytes) b = static_cast<unsigned char>(rng());
    const uint32_t long_lengths[] = {1024, 4096};
    for (const HashPair &h : hashes) {
        for (uint32_t n = 0; n <= 260 + 2; ++n) {
            const uint32_t len = n <= 260 ? n : long_lengths[n - 261];
            for (uint32_t offset = 0; offset < 4; ++offset) {
                const uint32_t got = h.ours(bytes + offset, len);
                const uint32_t want = h.plain(bytes + offset, len);
                if (got != want) {
                    std::printf("%s_hash over %u bytes at offset %u: %u, expected %u\n", h.name,
                                static_cast<unsigned>(len), static_cast<unsigned>(offset),
                                static_cast<unsigned>(got), static_cast<unsigned>(want));
                    return false;
                }
            }
        }
    }
    return true;
}

bool same_text(const char *what, unsigned k, const char *got, const char *want) {
    if (std::strcmp(got, want) == 0)
        return true;
    std::printf("%s of input %u: \"%s\", expected \"%s\"\n", what, k, got, want);
    return false;
}

bool texts_match() {
    const addr_text_bench::Inputs in = addr_text_bench::make_inputs();
    char want[64];
    char buf[64];
    for (unsigned k = 0; k < addr_text_bench::input_count; ++k) {
        reference::ip_addr_text(want, sizeof want, in.ipv4[k]);
        if (!same_text("ip_addr_str", k, ip_addr_str(in.ipv4[k]), want) ||
            !same_text("ip_addr_str_r", k, ip_addr_str_r(in.ipv4[k], buf, sizeof buf), want))
            return false;
        reference::ip_prefix_text(want, sizeof want, in.ipv4[k], in.prefix_len[k]);
        if (!same_text("ip_prefix_str", k, ip_prefix_str(in.ipv4[k], in.prefix_len[k]), want))
            return false;
        reference::ip_adj_text(want, sizeof want, in.ipv4[k], in.adjacency[k]);
        if (!same_text("ip_adj_str", k, ip_adj_str(in.ipv4[k], in.adjacency[k]), want))
            return false;
        reference::mac_text(want, sizeof want, in.mac[k].bytes);
        if (!same_text("mac_addr_str", k, mac_addr_str(&in.mac[k]), want) ||
            !same_text("mac_addr_str_r", k, mac_addr_str_r(&in.mac[k], buf, sizeof buf), want))
            return false;
        for (const ipv6_addr *a : {&in.ipv6[k], &in.ipv6_doc[k]}) {
            for (int32_t compress : {0, 1}) {
                reference::ipv6_addr_text(want, sizeof want, a->bytes, compress);
                if (!same_text("ipv6_addr_str", k, ipv6_addr_str(a, compress), want) ||
                    !same_text("ipv6_addr_str_r", k, ipv6_addr_str_r(a, compress, buf, sizeof buf),
                               want))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

int main() {
    const bool ok = hashes_match() && texts_match();
    if (ok)
        std::printf("every hash and text as its plain form gives it\n");
    return ok ? 0 : 1;
}
