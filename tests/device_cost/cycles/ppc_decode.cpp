/*
 * Turns a 32-bit PowerPC word into an Insn by letting LLVM's disassembler find the opcode and
 * operands, then translating LLVM's numbers through lookup tables. The constructor builds those
 * tables once and ends the process if LLVM lacks the target or a listed opcode. After that the
 * const methods only read them. Registers are gathered in a fixed order, explicit operands first,
 * then implicit ones, then corrections for branches and CR moves, because the order of writes has
 * meaning to users.
 */
#include "ppc_decode.h"

#include <llvm/ADT/ArrayRef.h>
#include <llvm/MC/MCAsmInfo.h>
#include <llvm/MC/MCContext.h>
#include <llvm/MC/MCDisassembler/MCDisassembler.h>
#include <llvm/MC/MCInst.h>
#include <llvm/MC/MCInstrInfo.h>
#include <llvm/MC/MCRegisterInfo.h>
#include <llvm/MC/MCSubtargetInfo.h>
#include <llvm/MC/MCTargetOptions.h>
#include <llvm/MC/TargetRegistry.h>
#include <llvm/Support/TargetSelect.h>
#include <llvm/Support/raw_ostream.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cycles {

namespace {

constexpr const char *triple = "powerpc-unknown-linux-gnu";
// Lies above reg_count, so it can't collide with a tracked register.
constexpr uint8_t no_reg = 0xFF;

// Our number for an LLVM register name; no_reg for one no model tracks (the
// zero of addi's r0, the FP status, and so on).
uint8_t reg_from_name(std::string_view name) {
    // Gives -1 unless the text is digits throughout, so names that merely begin with R are not
    // taken for a GPR.
    auto number = [](std::string_view digits) {
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + (c - '0');
        }
        return digits.empty() ? -1 : n;
    };
    if (name.size() >= 2 && name[0] == 'R') {
        int n = number(name.substr(1));
        if (n >= 0 && n < 32)
            return static_cast<uint8_t>(reg_gpr0 + n);
    }
    // CR3EQ gives 32 + 3 = 35, the same as CR3. The digit test lets CTR fall through to its own
    // case.
    if (name.size() >= 3 && name.substr(0, 2) == "CR" && name[2] >= '0' && name[2] <= '7')
        return static_cast<uint8_t>(reg_cr0 + (name[2] - '0'));  // CR3 and CR3EQ alike
    if (name == "LR")
        return reg_lr;
    if (name == "CTR")
        return reg_ctr;
    if (name == "CARRY" || name == "XER")
        return reg_ca;
    return no_reg;
}

// Compacts the array in place and keeps the order of what remains, which writes depends on.
// Removing 41 from {5, 41, 6} leaves {5, 6} and n = 2. Insn's n_defs is not adjusted, so this is
// for registers that came in as implicit operands.
void remove_reg(uint8_t *regs, uint8_t &n, uint8_t reg) {
    uint8_t kept = 0;
    for (uint8_t k = 0; k < n; ++k)
        if (regs[k] != reg)
            regs[kept++] = regs[k];
    n = kept;
}

// Keeps regs a set in order of first appearance: untracked registers, repeats and anything beyond
// capacity are dropped silently.
void add(uint8_t *regs, uint8_t &n, uint8_t reg, std::size_t capacity) {
    if (reg == no_reg)
        return;
    for (uint8_t k = 0; k < n; ++k)
        if (regs[k] == reg)
            return;
    if (n < capacity)
        regs[n++] = reg;
}

}  // namespace

// Members are destroyed from the bottom up, so the disassembler goes before the context and
// subtarget it refers to, and the context before the tables it points at. Keep this order.
struct Decoder::Llvm {
    const llvm::Target *target = nullptr;
    std::unique_ptr<llvm::MCRegisterInfo> registers;
    std::unique_ptr<llvm::MCAsmInfo> asm_info;
    std::unique_ptr<llvm::MCSubtargetInfo> subtarget;
    std::unique_ptr<llvm::MCInstrInfo> instructions;
    std::unique_ptr<llvm::MCContext> context;
    std::unique_ptr<llvm::MCDisassembler> disassembler;
    std::vector<uint8_t> reg_map;                  // LLVM register number -> ours
    // Holds -1 for an opcode the class table doesn't list, which decode reports as an error.
    std::vector<int> class_of_opcode;              // LLVM opcode -> index in opcode_classes
    std::unordered_map<std::string, int> opcodes;  // name -> LLVM opcode
};

Decoder::Decoder() : llvm_(std::make_unique<Llvm>()) {
    // These calls register the PowerPC target, so they must come before lookupTarget.
    LLVMInitializePowerPCTargetInfo();
    LLVMInitializePowerPCTargetMC();
    LLVMInitializePowerPCDisassembler();
    std::string error;
    Llvm &l = *llvm_;
    l.target = llvm::TargetRegistry::lookupTarget(triple, error);
    if (l.target == nullptr) {
        llvm::errs() << "ppc_cycles: no PowerPC target in LLVM: " << error << "\n";
        std::exit(2);
    }
    llvm::MCTargetOptions options;
    l.registers.reset(l.target->createMCRegInfo(triple));
    l.asm_info.reset(l.target->createMCAsmInfo(*l.registers, triple, options));
    l.subtarget.reset(l.target->createMCSubtargetInfo(triple, "ppc", ""));
    l.instructions.reset(l.target->createMCInstrInfo());
    l.context = std::make_unique<llvm::MCContext>(llvm::Triple(triple), l.asm_info.get(),
                                                  l.registers.get(), l.subtarget.get());
    l.disassembler.reset(l.target->createMCDisassembler(*l.subtarget, *l.context));

    l.reg_map.resize(l.registers->getNumRegs());
    for (unsigned r = 0; r < l.registers->getNumRegs(); ++r)
        l.reg_map[r] = reg_from_name(l.registers->getName(r));
    l.class_of_opcode.assign(l.instructions->getNumOpcodes(), -1);
    for (unsigned op = 0; op < l.instructions->getNumOpcodes(); ++op)
        l.opcodes.emplace(std::string(l.instructions->getName(op)), static_cast<int>(op));
    // Resolving every table name here makes a mismatch with the linked LLVM stop the program at
    // construction, not at the first word that needs the opcode.
    for (std::size_t k = 0; k < opcode_classes.size(); ++k) {
        auto found = l.opcodes.find(opcode_classes[k].name);
        if (found == l.opcodes.end()) {
            llvm::errs() << "ppc_cycles: LLVM has no opcode " << opcode_classes[k].name << "\n";
            std::exit(2);
        }
        l.class_of_opcode[found->second] = static_cast<int>(k);
    }
}

// Defined here because unique_ptr needs the complete Llvm type to delete it.
Decoder::~Decoder() = default;

const llvm::Target *Decoder::llvm_target() const {
    return llvm_->target;
}

int Decoder::opcode_number(const char *name) const {
    auto found = llvm_->opcodes.find(name);
    return found == llvm_->opcodes.end() ? -1 : found->second;
}

// The opcode indexes LLVM's instruction table directly, so a -1 from opcode_number must be ruled
// out first.
unsigned Decoder::sched_class(int opcode) const {
    return llvm_->instructions->get(static_cast<unsigned>(opcode)).getSchedClass();
}

bool Decoder::decode(uint32_t word, Insn &insn, std::string &error) const {
    const Llvm &l = *llvm_;
    // Most significant byte first, as the big-endian target stores the word, whatever the host's
    // byte order.
    const uint8_t bytes[4] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                              static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
    llvm::MCInst inst;
    uint64_t size = 0;
    // A SoftFail result is refused as well, since only Success passes.
    if (l.disassembler->getInstruction(inst, size, llvm::ArrayRef<uint8_t>(bytes, 4), 0,
                                       llvm::nulls()) != llvm::MCDisassembler::Success) {
        char text[64];
        std::snprintf(text, sizeof text, "cannot decode the word 0x%08x", word);
        error = text;
        return false;
    }
    const unsigned opcode = inst.getOpcode();
    const int k = l.class_of_opcode[opcode];
    if (k < 0) {
        char text[64];
        std::snprintf(text, sizeof text, " (word 0x%08x)", word);
        error = "no class for the opcode " + std::string(l.instructions->getName(opcode)) + text;
        return false;
    }
    // Both failure returns come earlier, so a failed decode leaves the caller's insn as it was.
    insn = Insn{};
    insn.word = word;
    insn.cls = opcode_classes[static_cast<std::size_t>(k)].cls;
    insn.opcode = opcode_classes[static_cast<std::size_t>(k)].name;
    const llvm::MCInstrDesc &desc = l.instructions->get(opcode);
    for (unsigned i = 0; i < inst.getNumOperands(); ++i) {
        const llvm::MCOperand &op = inst.getOperand(i);
        // Register 0 is LLVM's "no register", and immediates carry no dependency.
        if (!op.isReg() || op.getReg() == 0)
            continue;
        const uint8_t reg = l.reg_map[op.getReg()];
        if (i < desc.getNumDefs())
            add(insn.writes, insn.n_writes, reg, sizeof insn.writes);
        else
            add(insn.reads, insn.n_reads, reg, sizeof insn.reads);
    }
    // Must be taken before the implicit definitions are appended: writes[0] to writes[n_defs - 1]
    // are then the explicit results.
    insn.n_defs = insn.n_writes;
    for (unsigned i = 0; i < desc.getNumImplicitUses(); ++i)
        add(insn.reads, insn.n_reads, l.reg_map[desc.getImplicitUses()[i]], sizeof insn.reads);
    for (unsigned i = 0; i < desc.getNumImplicitDefs(); ++i)
        add(insn.writes, insn.n_writes, l.reg_map[desc.getImplicitDefs()[i]], sizeof insn.writes);

    // What LLVM's generic forms leave to their operands. A gBC* branch
    // names CTR whatever its BO, which says whether it counts (no BO & 4)
    // and whether it tests a CR bit (no BO & 16).
    const std::string_view name = l.instructions->getName(opcode);
    // BO 12 has bit 4 set but not 16, so CTR goes and the CR field stays. BO 16 is the reverse,
    // and BO 20, branch always, drops both.
    if (name.substr(0, 3) == "gBC" && inst.getNumOperands() > 0 && inst.getOperand(0).isImm()) {
        const int64_t bo = inst.getOperand(0).getImm();
        if ((bo & 4) != 0) {
            remove_reg(insn.reads, insn.n_reads, reg_ctr);
            remove_reg(insn.writes, insn.n_writes, reg_ctr);
        }
        if ((bo & 16) != 0)
            for (uint8_t f = 0; f < 8; ++f)
                remove_reg(insn.reads, insn.n_reads, static_cast<uint8_t>(reg_cr0 + f));
    }
    // mfcr reads every field, mtcrf writes those of its mask (0x80: CR0).
    if (name == "MFCR")
        for (uint8_t f = 0; f < 8; ++f)
            add(insn.reads, insn.n_reads, static_cast<uint8_t>(reg_cr0 + f), sizeof insn.reads);
    // A mask of 0x81 matches at f = 0 and f = 7, so CR0 and CR7 are written.
    if (name == "MTCRF" && inst.getOperand(0).isImm())
        for (uint8_t f = 0; f < 8; ++f)
            if ((inst.getOperand(0).getImm() & (0x80 >> f)) != 0)
                add(insn.writes, insn.n_writes, static_cast<uint8_t>(reg_cr0 + f),
                    sizeof insn.writes);
    return true;
}

}  // namespace cycles
