// The class of every opcode the cycle models know, by LLVM's opcode name. An
// opcode missing here stops the models with its name: a guessed class would
// give a timing that no table says. Each class is timed by one record of each
// core's table (core_models.cpp); check_tables holds every opcode here to the
// record LLVM's own itineraries give it.
#pragma once

#include <array>
#include <cstdint>

namespace cycles {

enum class Class : uint8_t {
    int_simple,  // add, logic, rotates, shifts, carries: one cycle in a simple unit
    int_compare,
    int_select,    // isel: one of two registers, by a CR bit
    int_multiply,  // mullw, mulhw
    int_multiply_high_unsigned,
    int_multiply_immediate,
    int_divide,
    load,
    load_update,  // lbzu, lwzux...: the load and the address back into its base
    load_algebraic,
    load_algebraic_update,
    load_reserve,
    store,
    store_update,
    store_double,
    store_conditional,
    cache_block,  // dcbz, dcbt, dcbtst: the tables time them by one record
    sync,
    isync,
    branch,  // b, bl
    branch_conditional,
    branch_to_lr,   // blr, bclr, blrl
    branch_to_ctr,  // bctr, bctrl
    system_call,    // timed by the tables as a branch
    cr_logical,     // crxor...
    cr_move,        // mcrf
    move_to_spr,    // mtctr, mtlr
    move_from_spr,  // mflr, mfctr, mfspr
    move_to_cr,     // mtcrf
    move_from_cr,   // mfcr
    count,
};

// The class's family as the tables and the tests speak of it.
constexpr const char *class_name(Class c) {
    constexpr const char *names[] = {
        "simple integer",
        "compare",
        "select",
        "multiply",
        "multiply high unsigned",
        "multiply immediate",
        "divide",
        "load",
        "load with update",
        "load algebraic",
        "load algebraic with update",
        "load and reserve",
        "store",
        "store with update",
        "store double",
        "store conditional",
        "cache block",
        "sync",
        "isync",
        "branch",
        "conditional branch",
        "branch to LR",
        "branch to CTR",
        "system call",
        "CR logical",
        "CR field move",
        "move to SPR",
        "move from SPR",
        "move to CR",
        "move from CR",
    };
    static_assert(std::size(names) == static_cast<std::size_t>(Class::count));
    return names[static_cast<std::size_t>(c)];
}

constexpr bool is_branch(Class c) {
    return c == Class::branch || c == Class::branch_conditional || c == Class::branch_to_lr ||
           c == Class::branch_to_ctr || c == Class::system_call;
}

struct OpcodeClass {
    const char *name;
    Class cls;
};

inline constexpr std::array opcode_classes = {
    // Simple integer: arithmetic, logic, rotates and shifts, the carry forms,
    // and their dotted forms, which also set CR0.
    OpcodeClass{"ADD4", Class::int_simple},
    OpcodeClass{"ADD4_rec", Class::int_simple},
    OpcodeClass{"ADDC", Class::int_simple},
    OpcodeClass{"ADDE", Class::int_simple},
    OpcodeClass{"ADDI", Class::int_simple},
    OpcodeClass{"ADDIC", Class::int_simple},
    OpcodeClass{"ADDIC_rec", Class::int_simple},
    OpcodeClass{"ADDIS", Class::int_simple},
    OpcodeClass{"ADDME", Class::int_simple},
    OpcodeClass{"ADDZE", Class::int_simple},
    OpcodeClass{"ADDZE_rec", Class::int_simple},
    OpcodeClass{"AND", Class::int_simple},
    OpcodeClass{"ANDC", Class::int_simple},
    OpcodeClass{"ANDC_rec", Class::int_simple},
    OpcodeClass{"ANDIS_rec", Class::int_simple},
    OpcodeClass{"ANDI_rec", Class::int_simple},
    OpcodeClass{"AND_rec", Class::int_simple},
    OpcodeClass{"CNTLZW", Class::int_simple},
    OpcodeClass{"EQV", Class::int_simple},
    OpcodeClass{"EXTSB", Class::int_simple},
    OpcodeClass{"EXTSB_rec", Class::int_simple},
    OpcodeClass{"EXTSH", Class::int_simple},
    OpcodeClass{"LI", Class::int_simple},
    OpcodeClass{"LIS", Class::int_simple},
    OpcodeClass{"NAND", Class::int_simple},
    OpcodeClass{"NEG", Class::int_simple},
    OpcodeClass{"NOP", Class::int_simple},
    OpcodeClass{"NOR", Class::int_simple},
    OpcodeClass{"NOR_rec", Class::int_simple},
    OpcodeClass{"OR", Class::int_simple},
    OpcodeClass{"ORC", Class::int_simple},
    OpcodeClass{"ORI", Class::int_simple},
    OpcodeClass{"ORIS", Class::int_simple},
    OpcodeClass{"OR_rec", Class::int_simple},
    OpcodeClass{"RLWIMI", Class::int_simple},
    OpcodeClass{"RLWINM", Class::int_simple},
    OpcodeClass{"RLWINM_rec", Class::int_simple},
    OpcodeClass{"RLWNM", Class::int_simple},
    OpcodeClass{"SLW", Class::int_simple},
    OpcodeClass{"SRAW", Class::int_simple},
    OpcodeClass{"SRAWI", Class::int_simple},
    OpcodeClass{"SRW", Class::int_simple},
    OpcodeClass{"SUBF", Class::int_simple},
    OpcodeClass{"SUBFC", Class::int_simple},
    OpcodeClass{"SUBFE", Class::int_simple},
    OpcodeClass{"SUBFIC", Class::int_simple},
    OpcodeClass{"SUBF_rec", Class::int_simple},
    OpcodeClass{"XOR", Class::int_simple},
    OpcodeClass{"XORI", Class::int_simple},
    OpcodeClass{"XORIS", Class::int_simple},
    OpcodeClass{"XOR_rec", Class::int_simple},

    OpcodeClass{"CMPLW", Class::int_compare},
    OpcodeClass{"CMPLWI", Class::int_compare},
    OpcodeClass{"CMPW", Class::int_compare},
    OpcodeClass{"CMPWI", Class::int_compare},
    OpcodeClass{"ISEL", Class::int_select},

    OpcodeClass{"MULHW", Class::int_multiply},
    OpcodeClass{"MULLW", Class::int_multiply},
    OpcodeClass{"MULLW_rec", Class::int_multiply},
    OpcodeClass{"MULHWU", Class::int_multiply_high_unsigned},
    OpcodeClass{"MULLI", Class::int_multiply_immediate},
    OpcodeClass{"DIVW", Class::int_divide},
    OpcodeClass{"DIVWU", Class::int_divide},

    OpcodeClass{"LBZ", Class::load},
    OpcodeClass{"LBZX", Class::load},
    OpcodeClass{"LHZ", Class::load},
    OpcodeClass{"LHZX", Class::load},
    OpcodeClass{"LWZ", Class::load},
    OpcodeClass{"LWZX", Class::load},
    OpcodeClass{"LBZU", Class::load_update},
    OpcodeClass{"LBZUX", Class::load_update},
    OpcodeClass{"LHZU", Class::load_update},
    OpcodeClass{"LHZUX", Class::load_update},
    OpcodeClass{"LWZU", Class::load_update},
    OpcodeClass{"LWZUX", Class::load_update},
    OpcodeClass{"LHA", Class::load_algebraic},
    OpcodeClass{"LHAX", Class::load_algebraic},
    OpcodeClass{"LHAU", Class::load_algebraic_update},
    OpcodeClass{"LWARX", Class::load_reserve},

    OpcodeClass{"STB", Class::store},
    OpcodeClass{"STBX", Class::store},
    OpcodeClass{"STH", Class::store},
    OpcodeClass{"STHX", Class::store},
    OpcodeClass{"STW", Class::store},
    OpcodeClass{"STWX", Class::store},
    OpcodeClass{"STBU", Class::store_update},
    OpcodeClass{"STBUX", Class::store_update},
    OpcodeClass{"STHU", Class::store_update},
    OpcodeClass{"STWU", Class::store_update},
    OpcodeClass{"STWUX", Class::store_update},
    OpcodeClass{"STFD", Class::store_double},
    OpcodeClass{"STWCX", Class::store_conditional},
    OpcodeClass{"DCBT", Class::cache_block},
    OpcodeClass{"DCBTST", Class::cache_block},
    OpcodeClass{"DCBZ", Class::cache_block},
    OpcodeClass{"SYNC", Class::sync},
    OpcodeClass{"ISYNC", Class::isync},

    OpcodeClass{"B", Class::branch},
    OpcodeClass{"BL", Class::branch},
    OpcodeClass{"gBC", Class::branch_conditional},
    OpcodeClass{"gBCL", Class::branch_conditional},
    OpcodeClass{"BCC", Class::branch_conditional},
    OpcodeClass{"BDNZ", Class::branch_conditional},
    OpcodeClass{"BDZ", Class::branch_conditional},
    OpcodeClass{"BLR", Class::branch_to_lr},
    OpcodeClass{"BLRL", Class::branch_to_lr},
    OpcodeClass{"gBCLR", Class::branch_to_lr},
    OpcodeClass{"BCCLR", Class::branch_to_lr},
    OpcodeClass{"BCTR", Class::branch_to_ctr},
    OpcodeClass{"BCTRL", Class::branch_to_ctr},
    OpcodeClass{"SC", Class::system_call},

    OpcodeClass{"CRXOR", Class::cr_logical},
    OpcodeClass{"CREQV", Class::cr_logical},
    OpcodeClass{"CROR", Class::cr_logical},
    OpcodeClass{"MCRF", Class::cr_move},
    OpcodeClass{"MTCTR", Class::move_to_spr},
    OpcodeClass{"MTLR", Class::move_to_spr},
    OpcodeClass{"MFCTR", Class::move_from_spr},
    OpcodeClass{"MFLR", Class::move_from_spr},
    OpcodeClass{"MFSPR", Class::move_from_spr},
    OpcodeClass{"MTCRF", Class::move_to_cr},
    OpcodeClass{"MFCR", Class::move_from_cr},
};

}  // namespace cycles
