// Decoding of 32-bit PowerPC instruction words for the cycle models: each
// word's opcode, its class and the registers it reads and writes. LLVM's
// PowerPC disassembler gives the operands, and the implicit ones (LR, CTR, the
// carry, CR0 of a dotted form); the class comes from opcode_classes.h, which
// names every opcode it knows and nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "opcode_classes.h"

namespace llvm {
class Target;
}

namespace cycles {

// The registers a model tracks, each as one small number.
enum Reg : uint8_t {
    reg_gpr0 = 0,  // r0 to r31
    reg_cr0 = 32,  // CR fields 0 to 7; a CR bit counts as its field
    reg_lr = 40,
    reg_ctr = 41,
    reg_ca = 42,  // XER's carry, which addic, adde and srawi chain through
    reg_count = 43,
};

struct Insn {
    uint32_t word = 0;
    Class cls = Class::int_simple;
    const char *opcode = "";  // LLVM's name, e.g. "LBZU"
    uint8_t n_reads = 0;
    uint8_t n_writes = 0;
    uint8_t n_defs = 0;      // of the writes, those that are explicit operands
    uint8_t reads[10] = {};  // mfcr reads all eight CR fields
    // writes[k] is the k-th result in the order the tables give their
    // operand cycles: the explicit definitions, then the implicit ones.
    uint8_t writes[8] = {};  // mtcrf may write all eight
};

class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // Fills insn for word; on a word LLVM cannot decode or an opcode the
    // class table does not know, returns false with the reason in error.
    bool decode(uint32_t word, Insn &insn, std::string &error) const;

    // LLVM's opcode number for a name of the class table, or -1; and the
    // opcode's scheduling class, for the check of the models' timings.
    int opcode_number(const char *name) const;
    unsigned sched_class(int opcode) const;

    const llvm::Target *llvm_target() const;

private:
    struct Llvm;
    std::unique_ptr<Llvm> llvm_;
};

}  // namespace cycles
