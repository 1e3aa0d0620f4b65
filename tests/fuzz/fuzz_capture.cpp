// Capture buffers driven by a sequence of appends from the input, and both
// dumps of what they hold.
//
// After every append the whole block is compared with the plain block built
// from the records accepted so far (header fields, record headers, data,
// zero pad and free bytes), and the block's invariants are walked. The dump
// to standard output (sent to a memory file) and the dump through the print
// service stand-in (its context opened on a memory stream) must both equal
// the plain dump text of the records; print_tag alone must put one value in
// place of the "%s" of its format.
#include "fuzz_support.h"

#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include <cmd_prt.h>
#include <plovikutils.h>

#include "reference/capture.h"

namespace {

// The largest block made: room for one longest record and then some.
constexpr uint32_t max_space = 70000;

using reference::capture_footprint;
using Model = reference::capture_block;

void check_block(const capture_buf *buf, const Model &m) {
    FUZZ_CHECK(capture_fill_size(buf) == m.fill());
    std::vector<uint8_t> want = m.bytes();
    FUZZ_CHECK(std::memcmp(buf, want.data(), want.size()) == 0);

    // The invariants on their own, read from the block alone.
    const uint8_t *b = reinterpret_cast<const uint8_t *>(buf);
    uint32_t total = buf->total_size, fill = buf->fill_size;
    FUZZ_CHECK(8 <= fill && fill <= total && fill % 4 == 0 && total % 4 == 0);
    uint32_t at = 8;
    while (at < fill) {
        capture_rec rec;
        std::memcpy(&rec, b + at, sizeof rec);
        uint32_t next = at + static_cast<uint32_t>(capture_footprint(rec.length));
        FUZZ_CHECK(next <= fill);
        for (uint32_t i = at + 4 + rec.length; i < next; ++i) FUZZ_CHECK(b[i] == 0);
        at = next;
    }
    FUZZ_CHECK(at == fill);  // the records walk to fill_size exactly
    static const uint8_t zeros[max_space + 8] = {};
    FUZZ_CHECK(total - fill <= sizeof zeros);
    FUZZ_CHECK(std::memcmp(b + fill, zeros, total - fill) == 0);
}

// ---- dumps -------------------------------------------------------------------

int stdout_fd = -1;  // a memory file standing in for standard output

std::string dump_to_stdout(const capture_buf *buf) {
    std::fflush(stdout);
    FUZZ_CHECK(ftruncate(stdout_fd, 0) == 0);
    FUZZ_CHECK(lseek(stdout_fd, 0, SEEK_SET) == 0);
    capture_dump(buf);
    std::fflush(stdout);
    off_t n = lseek(stdout_fd, 0, SEEK_CUR);
    FUZZ_CHECK(n >= 0);
    std::string text(static_cast<size_t>(n), '\0');
    FUZZ_CHECK(pread(stdout_fd, text.data(), text.size(), 0) == n);
    return text;
}

// What print(&ctx) makes the print service write, ctx a context of the
// service open on a stream in memory.
template <class Print>
std::string print_to_service(Print print) {
    char *mem = nullptr;
    size_t mem_size = 0;
    FILE *stream = open_memstream(&mem, &mem_size);
    FUZZ_CHECK(stream != nullptr);
    cmd_prt_ctx ctx;
    FUZZ_CHECK(cmd_prt_ctx_open(&ctx, stream) == 0);
    print(&ctx);
    cmd_prt_ctx_close(&ctx);
    std::fclose(stream);
    std::string text(mem, mem_size);
    std::free(mem);
    return text;
}

std::string dump_to_service(const capture_buf *buf) {
    return print_to_service([buf](cmd_prt_ctx *ctx) {
        capture_dump_be(ctx, buf, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
    });
}

// print_tag on its own: one tagged value in place of the "%s" of its format.
void check_print_tag(const std::vector<uint8_t> &text, uint32_t number, bool to_zero) {
    // The text with a zero byte after it; a value length of 0 asks for the
    // text up to its zero byte, any other for at most that many bytes.
    std::vector<uint8_t> value(text);
    value.push_back(0);
    uint32_t value_length = to_zero ? 0 : static_cast<uint32_t>(text.size());
    size_t shown = 0;
    while (value[shown] != 0 && (to_zero || shown < text.size())) ++shown;

    std::string printed = print_to_service([&](cmd_prt_ctx *ctx) {
        print_tag(ctx, "<%s>", CMD_PRT_TAG_TEXT, value.data(), value_length);
        print_tag(ctx, " %s\n", CMD_PRT_TAG_U32_DEC, &number, 0);
        cmd_prt_send(ctx);
    });
    std::string want = "<" + std::string(value.begin(), value.begin() + static_cast<long>(shown)) +
                       "> " + std::to_string(number) + "\n";
    FUZZ_CHECK(printed == want);
}

void check_dumps(const capture_buf *buf, const Model &m) {
    std::string want = reference::capture_dump_text(m.records());
    std::vector<uint8_t> before(reinterpret_cast<const uint8_t *>(buf),
                                reinterpret_cast<const uint8_t *>(buf) + m.total());
    FUZZ_CHECK(dump_to_stdout(buf) == want);
    FUZZ_CHECK(dump_to_service(buf) == want);
    FUZZ_CHECK(std::memcmp(buf, before.data(), before.size()) == 0);  // read only
}

// ---- appends -----------------------------------------------------------------

uint32_t pick_length(fuzz::Reader &in) {
    uint8_t how = in.u8();
    switch (how % 8) {
    case 0:
    case 1:
    case 2: return in.u8() % 24;
    case 3:
    case 4: return in.u8();
    case 5: return in.u16();
    case 6: return 65535u - in.u8() % 4;
    default:
        // Beyond the 16-bit length field, up to where length + 4 wraps.
        return (how & 0x80) != 0 ? 0xFFFFFFFFu - in.u8() % 8 : 65536u + in.u16();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    stdout_fd = memfd_create("capture_dump", 0);
    if (stdout_fd < 0 || dup2(stdout_fd, STDOUT_FILENO) < 0)
        std::abort();
    stdout_fd = STDOUT_FILENO;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    uint8_t mode = in.u8();
    uint32_t space = in.u32();
    if ((mode & 0x80) != 0) {
        // Sizes that must be refused without allocating anything.
        space = (mode & 0x40) != 0 ? 0 : 4294967285u + space % 11;
        FUZZ_CHECK(capture_init(space) == nullptr);
        return 0;
    }
    // Mostly small blocks, which fill up quickly; now and then a large one.
    space %= (mode & 0x20) != 0 ? max_space : 600u;
    capture_buf *buf = capture_init(space);
    if (space == 0) {
        FUZZ_CHECK(buf == nullptr);
        return 0;
    }
    FUZZ_CHECK(buf != nullptr);
    Model m(((space + 3) & ~3u) + 8);
    check_block(buf, m);

    std::vector<uint8_t> bytes;
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        uint8_t op = in.u8();
        if (op % 8 == 7) {
            check_dumps(buf, m);
            continue;
        }
        uint16_t type = in.u16();
        uint32_t length = pick_length(in);
        // Data for real lengths; a long one is refused before anything is
        // read, so it gets a short block that AddressSanitizer guards.
        bytes.assign(length <= 65535 ? length : 16, 0);
        size_t got = length <= 65535 ? in.bytes(bytes.data(), bytes.size()) : 0;
        for (size_t i = got; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + op);
        const uint8_t *p = bytes.empty() ? data : bytes.data();  // any non-null pointer

        switch (op % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            capture(buf, p, type, length);
            m.append(p, type, length);
            break;
        case 4:
            capture(buf, nullptr, type, length);  // dropped, whatever the length
            m.append(nullptr, type, length);
            break;
        case 5: capture(nullptr, p, type, length); break;
        case 6:
            // The bare append, with the caller's tests made here; an
            // overlong length it still refuses by itself.
            if (m.fits(p, length) || length > 65535)
                capture_copy(buf, p, type, length);
            m.append(p, type, length);
            break;
        }
        if (op % 8 == 6 && length <= 64)
            check_print_tag(bytes, type, (type & 1) != 0);
        check_block(buf, m);
    }
    FUZZ_CHECK(capture_fill_size(nullptr) == 0);
    check_dumps(buf, m);
    std::free(buf);
    return 0;
}
