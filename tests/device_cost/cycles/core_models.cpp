#include "core_models.h"

#include <algorithm>
#include <initializer_list>

namespace cycles {

namespace {

constexpr std::size_t index(Class c) {
    return static_cast<std::size_t>(c);
}

// The records of a table in the order of Class; each class takes the record
// that LLVM's instruction definitions give its opcodes.
template <typename Entry>
constexpr std::array<Timing, index(Class::count)> by_class(std::initializer_list<Entry> entries) {
    std::array<Timing, index(Class::count)> table{};
    for (const Entry &e : entries) table[index(e.cls)] = e.timing;
    return table;
}

struct Entry {
    Class cls;
    Timing timing;
};

// PPCScheduleE500mc.td. Units in the order of its FuncUnit list: DIS0, DIS1
// (the two dispatch slots), SFX0, SFX1 (simple), BU (branch), CFX_DivBypass,
// CFX_0 (complex: multiply, divide), LSU_0 (load/store), FPU_0.
namespace e500mc {
constexpr uint32_t dis = 0x3, sfx0 = 0x4, sfx = 0xC, bu = 0x10, div_bypass = 0x20, cfx = 0x40,
                   lsu = 0x80;
// Every record begins InstrStage<1, [E500mc_DIS0, E500mc_DIS1], 0>: two
// instructions a cycle at most (IssueWidth = 2 in PPCE500mcModel).
constexpr Stage dispatch{1, dis, 0};
// IIC_IntSimple, IIC_IntGeneral, IIC_IntRotate, IIC_IntShift: [4, 1, 1], "Latency = 1".
constexpr Timing simple{"IIC_IntSimple", 2, {dispatch, {1, sfx}}, 3, {4, 1, 1}};
constexpr Timing branch{"IIC_BrB", 2, {dispatch, {1, bu}}, 2, {4, 1}};
constexpr Timing load{"IIC_LdStLoad", 2, {dispatch, {1, lsu}}, 2, {6, 1}};  // "Latency = 3"
// The update forms also take a simple unit in the dispatch cycle, which
// writes the address back.
constexpr Timing load_update{"IIC_LdStLoadUpd", 3, {dispatch, {1, sfx, 0}, {1, lsu}}, 2, {6, 1}};
constexpr Timing store{"IIC_LdStStore", 2, {dispatch, {1, lsu}}, 2, {6, 1}};
}  // namespace e500mc

// The e500mc's store with update gives its address result operand cycle 6,
// the loaded value's of the load records, although the record sends the
// update through a simple unit as the load updates do: the model has it
// written there, like any simple result (4).
constexpr Departure e500mc_store_update_address{Class::store_update, 0, 4};

}  // namespace

const CoreTable e500mc_table{
    "e500mc",
    "e500mc",
    "PPCScheduleE500mc.td",
    0,
    // [4, 1, 1] with "Latency = 1": the next cycle's instruction reads it.
    2,
    true,
    by_class<Entry>({
        {Class::int_simple, e500mc::simple},
        {Class::int_compare,
         {"IIC_IntCompare", 2, {e500mc::dispatch, {1, e500mc::sfx}}, 3, {5, 1, 1}}},
        // [4, 1, 1, 1], "Latency = 1": a simple op that also reads a CR bit.
        {Class::int_select,
         {"IIC_IntISEL", 2, {e500mc::dispatch, {1, e500mc::sfx}}, 4, {4, 1, 1, 1}}},
        // "Latency = 4, Repeat rate = 1": pipelined in CFX_0.
        {Class::int_multiply,
         {"IIC_IntMulHW", 2, {e500mc::dispatch, {1, e500mc::cfx}}, 3, {7, 1, 1}}},
        {Class::int_multiply_high_unsigned,
         {"IIC_IntMulHWU", 2, {e500mc::dispatch, {1, e500mc::cfx}}, 3, {7, 1, 1}}},
        {Class::int_multiply_immediate,
         {"IIC_IntMulLI", 2, {e500mc::dispatch, {1, e500mc::cfx}}, 3, {7, 1, 1}}},
        // "Latency = 14, Repeat rate = 14".
        {Class::int_divide,
         {"IIC_IntDivW",
          3,
          {e500mc::dispatch, {1, e500mc::cfx, 0}, {14, e500mc::div_bypass}},
          3,
          {17, 1, 1}}},
        {Class::load, e500mc::load},
        {Class::load_update, e500mc::load_update},
        {Class::load_algebraic,
         {"IIC_LdStLHA", 2, {e500mc::dispatch, {1, e500mc::lsu}}, 2, {6, 1}}},
        {Class::load_algebraic_update,
         {"IIC_LdStLHAU", 3, {e500mc::dispatch, {1, e500mc::sfx, 0}, {1, e500mc::lsu}}, 2, {6, 1}}},
        {Class::load_reserve,
         {"IIC_LdStLWARX", 2, {e500mc::dispatch, {3, e500mc::lsu}}, 3, {6, 1, 1}}},
        {Class::store, e500mc::store},
        {Class::store_update,
         {"IIC_LdStSTU", 3, {e500mc::dispatch, {1, e500mc::sfx, 0}, {1, e500mc::lsu}}, 2, {6, 1}}},
        {Class::store_double,
         {"IIC_LdStSTFD", 2, {e500mc::dispatch, {1, e500mc::lsu}}, 3, {6, 1, 1}}},
        {Class::store_conditional,
         {"IIC_LdStSTWCX", 2, {e500mc::dispatch, {1, e500mc::lsu}}, 2, {6, 1}}},
        // dcbz, dcbt and dcbtst alike.
        {Class::cache_block, {"IIC_LdStDCBF", 2, {e500mc::dispatch, {1, e500mc::lsu}}, 2, {6, 1}}},
        {Class::sync, {"IIC_LdStSync", 2, {e500mc::dispatch, {1, e500mc::lsu}}, 0, {}}},
        // The table has no record for it: no stages, no operand cycles.
        {Class::isync, {"IIC_SprISYNC", 0, {}, 0, {}}},
        {Class::branch, e500mc::branch},
        {Class::branch_conditional, e500mc::branch},
        {Class::branch_to_lr, e500mc::branch},
        {Class::branch_to_ctr, e500mc::branch},
        {Class::system_call, e500mc::branch},
        {Class::cr_logical, {"IIC_BrCR", 2, {e500mc::dispatch, {1, e500mc::bu}}, 3, {4, 1, 1}}},
        {Class::cr_move, {"IIC_BrMCR", 2, {e500mc::dispatch, {1, e500mc::bu}}, 2, {4, 1}}},
        {Class::move_to_spr, {"IIC_SprMTSPR", 2, {e500mc::dispatch, {1, e500mc::sfx}}, 2, {4, 1}}},
        {Class::move_from_spr,
         {"IIC_SprMFSPR", 2, {e500mc::dispatch, {1, e500mc::sfx}}, 2, {4, 1}}},
        {Class::move_to_cr, {"IIC_BrMCRX", 2, {e500mc::dispatch, {1, e500mc::sfx}}, 3, {4, 1, 1}}},
        // "Latency = 5, Repeat rate = 5", in SFX0 alone.
        {Class::move_from_cr, {"IIC_SprMFCR", 2, {e500mc::dispatch, {5, e500mc::sfx0}}, 2, {8, 1}}},
    }),
    1,
    {e500mc_store_update_address},
    0,
    {},
};

namespace {

// PPCSchedule440.td. Units in the order of its FuncUnit list: DISS1, DISS2
// (the two issue slots), FRACC, IRACC, IEXE1, IEXE2, IWB (the I pipe:
// simple, multiply, divide, branch, SPR moves), LRACC, JEXE1, JEXE2, JWB
// (the J pipe, simple only), AGEN, CRD, LWB (loads and stores, whose register
// access is LRACC), FEXE1 to FEXE6, FWB, LWARX_Hold.
namespace p440 {
constexpr uint32_t diss = 0x3, iracc = 0x8, iexe1 = 0x10, iexe2 = 0x20, iwb = 0x40, lracc = 0x80,
                   jexe1 = 0x100, jexe2 = 0x200, jwb = 0x400, agen = 0x800, crd = 0x1000,
                   lwb = 0x2000, lwarx_hold = 0x200000;
constexpr Stage issue{1, diss};
// IIC_IntSimple and its kin, in the I or the J pipe: [2, 0, 0].
constexpr Timing simple{
    "IIC_IntSimple",
    5,
    {issue, {1, iracc | lracc}, {1, iexe1 | jexe1}, {1, iexe2 | jexe2}, {1, iwb | jwb}},
    3,
    {2, 0, 0}};
// The I pipe alone, one cycle a stage: IIC_BrB, IIC_BrCR, IIC_IntMulHW...
constexpr std::array<Stage, 16> i_pipe{issue, {1, iracc}, {1, iexe1}, {1, iexe2}, {1, iwb}};
// IIC_SprMTSPR, IIC_SprMFSPR: the write back stage held for three cycles.
constexpr std::array<Stage, 16> i_pipe_spr{issue, {1, iracc}, {1, iexe1}, {1, iexe2}, {3, iwb}};
constexpr Timing branch{"IIC_BrB", 5, i_pipe, 2, {4, 0}};
constexpr Timing multiply{"IIC_IntMulHW", 5, i_pipe, 3, {4, 0, 0}};
// Loads and stores: [LRACC], [AGEN], [CRD], and LWB for two cycles.
constexpr std::array<Stage, 16> l_pipe{issue, {1, lracc}, {1, agen}, {1, crd}, {2, lwb}};
constexpr std::array<Stage, 16> l_pipe_short{issue, {1, lracc}, {1, agen}, {1, crd}, {1, lwb}};
// lwarx and stwcx. hold LWARX_Hold for four cycles from DISS1 alone.
constexpr std::array<Stage, 16> l_pipe_reserve{
    {{1, 0x1}, {1, iracc, 0}, {4, lwarx_hold, 0}, {1, lracc}, {1, agen}, {1, crd}, {1, lwb}}};
}  // namespace p440

}  // namespace

const CoreTable p440_table{
    "440",
    "440",
    "PPCSchedule440.td",
    0,
    // [2, 0, 0]: a result defined at 2 is read at 0 in the next cycle.
    1,
    true,
    by_class<Entry>({
        {Class::int_simple, p440::simple},
        {Class::int_compare,
         {"IIC_IntCompare", p440::simple.n_stages, p440::simple.stages, 3, {2, 0, 0}}},
        // The table times isel as a simple op, [2, 0, 0, 0]; the core has no
        // isel (below).
        {Class::int_select,
         {"IIC_IntISEL", p440::simple.n_stages, p440::simple.stages, 4, {2, 0, 0, 0}}},
        // Pipelined: each stage of the I pipe for one cycle, [4, 0, 0].
        {Class::int_multiply, p440::multiply},
        {Class::int_multiply_high_unsigned, {"IIC_IntMulHWU", 5, p440::i_pipe, 3, {4, 0, 0}}},
        {Class::int_multiply_immediate, {"IIC_IntMulLI", 5, p440::i_pipe, 3, {4, 0, 0}}},
        {Class::int_divide,
         {"IIC_IntDivW",
          5,
          {p440::issue, {1, p440::iracc}, {1, p440::iexe1}, {1, p440::iexe2}, {33, p440::iwb}},
          3,
          {36, 0, 0}}},
        {Class::load, {"IIC_LdStLoad", 5, p440::l_pipe, 3, {5, 1, 1}}},
        {Class::load_update, {"IIC_LdStLoadUpd", 5, p440::l_pipe, 4, {5, 2, 1, 1}}},
        {Class::load_algebraic, {"IIC_LdStLHA", 5, p440::l_pipe_short, 3, {4, 1, 1}}},
        {Class::load_algebraic_update, {"IIC_LdStLHAU", 5, p440::l_pipe_short, 3, {4, 1, 1}}},
        {Class::load_reserve, {"IIC_LdStLWARX", 7, p440::l_pipe_reserve, 3, {4, 1, 1}}},
        {Class::store, {"IIC_LdStStore", 5, p440::l_pipe, 3, {1, 1, 1}}},
        {Class::store_update, {"IIC_LdStSTU", 5, p440::l_pipe, 4, {2, 1, 1, 1}}},
        {Class::store_double, {"IIC_LdStSTFD", 5, p440::l_pipe_short, 3, {1, 1, 1}}},
        {Class::store_conditional, {"IIC_LdStSTWCX", 7, p440::l_pipe_reserve, 3, {4, 1, 1}}},
        {Class::cache_block, {"IIC_LdStDCBF", 5, p440::l_pipe_short, 2, {1, 1}}},
        {Class::sync,
         {"IIC_LdStSync",
          5,
          {p440::issue, {1, p440::lracc}, {3, p440::agen, 1}, {2, p440::crd, 1}, {1, p440::lwb}},
          0,
          {}}},
        // Every pipe's stages at once, then six cycles in the last of each.
        {Class::isync,
         {"IIC_SprISYNC",
          16,
          {p440::issue,
           {1, 0x4, 0},
           {1, p440::lracc, 0},
           {1, p440::iracc},
           {1, 0x4000, 0},
           {1, p440::agen, 0},
           {1, p440::jexe1, 0},
           {1, p440::iexe1},
           {1, 0x8000, 0},
           {1, p440::crd, 0},
           {1, p440::jexe2, 0},
           {1, p440::iexe2},
           {6, 0x10000, 0},
           {6, p440::lwb, 0},
           {6, p440::jwb, 0},
           {6, p440::iwb}},
          0,
          {}}},
        {Class::branch, p440::branch},
        {Class::branch_conditional, p440::branch},
        {Class::branch_to_lr, p440::branch},
        {Class::branch_to_ctr, p440::branch},
        {Class::system_call, p440::branch},
        {Class::cr_logical, {"IIC_BrCR", 5, p440::i_pipe, 3, {4, 0, 0}}},
        {Class::cr_move, {"IIC_BrMCR", 5, p440::i_pipe, 3, {4, 0, 0}}},
        {Class::move_to_spr, {"IIC_SprMTSPR", 5, p440::i_pipe_spr, 2, {6, 0}}},
        {Class::move_from_spr, {"IIC_SprMFSPR", 5, p440::i_pipe_spr, 2, {6, 0}}},
        {Class::move_to_cr, {"IIC_BrMCRX", 5, p440::i_pipe, 3, {4, 0, 0}}},
        {Class::move_from_cr, {"IIC_SprMFCR", 5, p440::i_pipe, 2, {4, 0}}},
    }),
    0,
    {},
    // The 440 has no isel, though LLVM gives it one and a record: gcc's
    // -mcpu=440 leaves it out, and qemu's 440 cores trap on it.
    1,
    {Class::int_select},
};

namespace {

// PPCScheduleG3.td. Units in the order of its FuncUnit list: IU1, IU2 (the
// integer units; multiply and divide in IU1 alone), FPU1, BPU, SRU (system
// registers, CR logical), SLU (loads and stores). One stage a record and no
// operand cycles: a unit is held for the whole latency, so what takes more
// than a cycle (multiply, divide, every load and store) is not pipelined.
namespace g3 {
constexpr uint32_t iu1 = 0x1, iu = 0x3, bpu = 0x8, sru = 0x10, slu = 0x20;
constexpr Timing one(const char *record, uint8_t cycles, uint32_t units) {
    return {record, 1, {Stage{cycles, units}}, 0, {}};
}
constexpr Timing branch = one("IIC_BrB", 1, bpu);
constexpr Timing load = one("IIC_LdStLoad", 2, slu);
}  // namespace g3

}  // namespace

const CoreTable g3_table{
    "G3",
    "g3",
    "PPCScheduleG3.td",
    // The G3 table has no dispatch stage and its processor no IssueWidth,
    // where LLVM takes 1; the 603e and the 750 dispatch two instructions a
    // cycle (their user's manuals), as the model does.
    2,
    0,
    false,
    by_class<Entry>({
        {Class::int_simple, g3::one("IIC_IntSimple", 1, g3::iu)},
        {Class::int_compare, g3::one("IIC_IntCompare", 1, g3::iu)},
        // The table has no record for it, and the 750 no isel (below).
        {Class::int_select, {"IIC_IntISEL", 0, {}, 0, {}}},
        {Class::int_multiply, g3::one("IIC_IntMulHW", 5, g3::iu1)},
        {Class::int_multiply_high_unsigned, g3::one("IIC_IntMulHWU", 6, g3::iu1)},
        {Class::int_multiply_immediate, g3::one("IIC_IntMulLI", 3, g3::iu1)},
        {Class::int_divide, g3::one("IIC_IntDivW", 19, g3::iu1)},
        {Class::load, g3::load},
        {Class::load_update, g3::one("IIC_LdStLoadUpd", 2, g3::slu)},
        {Class::load_algebraic, g3::one("IIC_LdStLHA", 2, g3::slu)},
        {Class::load_algebraic_update, g3::one("IIC_LdStLHAU", 2, g3::slu)},
        {Class::load_reserve, g3::one("IIC_LdStLWARX", 3, g3::slu)},
        {Class::store, g3::one("IIC_LdStStore", 2, g3::slu)},
        {Class::store_update, g3::one("IIC_LdStSTU", 2, g3::slu)},
        {Class::store_double, g3::one("IIC_LdStSTFD", 2, g3::slu)},
        {Class::store_conditional, g3::one("IIC_LdStSTWCX", 8, g3::slu)},
        {Class::cache_block, g3::one("IIC_LdStDCBF", 3, g3::slu)},
        {Class::sync, g3::one("IIC_LdStSync", 3, g3::slu)},
        {Class::isync, g3::one("IIC_SprISYNC", 2, g3::sru)},
        {Class::branch, g3::branch},
        {Class::branch_conditional, g3::branch},
        {Class::branch_to_lr, g3::branch},
        {Class::branch_to_ctr, g3::branch},
        {Class::system_call, g3::branch},
        {Class::cr_logical, g3::one("IIC_BrCR", 1, g3::sru)},
        {Class::cr_move, g3::one("IIC_BrMCR", 1, g3::sru)},
        {Class::move_to_spr, g3::one("IIC_SprMTSPR", 2, g3::sru)},
        {Class::move_from_spr, g3::one("IIC_SprMFSPR", 3, g3::sru)},
        {Class::move_to_cr, g3::one("IIC_BrMCRX", 1, g3::sru)},
        {Class::move_from_cr, g3::one("IIC_SprMFCR", 1, g3::sru)},
    }),
    0,
    {},
    // The 750 and the e300 have no isel: gcc's -mcpu=750 and -mcpu=e300c3
    // leave it out, and qemu's 750 and e300c3 trap on it.
    1,
    {Class::int_select},
};

namespace {

int next_of(const Stage &s) {
    return s.next < 0 ? s.cycles : s.next;
}

// When a record's results come: with operand cycles, result k at its own
// (the implicit ones, such as CR0 of a dotted form, at the first); without,
// when the last stage ends.
int def_cycle(const CoreTable &core, const Timing &t, const Insn &insn, unsigned k) {
    if (!core.has_operand_cycles) {
        int end = 0;
        int start = 0;
        for (unsigned s = 0; s < t.n_stages; ++s) {
            end = std::max(end, start + t.stages[s].cycles);
            start += next_of(t.stages[s]);
        }
        return end;
    }
    unsigned operand = k < insn.n_defs ? k : 0;
    for (unsigned d = 0; d < core.n_departures; ++d)
        if (core.departures[d].cls == insn.cls && core.departures[d].operand == operand)
            return core.departures[d].cycle;
    return operand < t.n_operand_cycles && t.operand_cycles[operand] >= 0
               ? t.operand_cycles[operand]
               : 0;
}

// The cycle the sources are read at: the earliest the record gives a source.
int use_cycle(const Timing &t, const Insn &insn) {
    int use = -1;
    for (unsigned k = insn.n_defs; k < t.n_operand_cycles; ++k)
        if (t.operand_cycles[k] >= 0 && (use < 0 || t.operand_cycles[k] < use))
            use = t.operand_cycles[k];
    return std::max(use, 0);
}

}  // namespace

Pipeline::Pipeline(const CoreTable &core) : core_(core) {}

Pipeline::Op Pipeline::prepare(const Insn &insn) const {
    const Timing &t = core_.timing[index(insn.cls)];
    Op op{};
    op.branch = is_branch(insn.cls);
    op.use = static_cast<uint8_t>(use_cycle(t, insn));
    op.n_reads = insn.n_reads;
    std::copy(insn.reads, insn.reads + insn.n_reads, op.reads.begin());
    op.n_writes = insn.n_writes;
    std::copy(insn.writes, insn.writes + insn.n_writes, op.writes.begin());
    for (unsigned k = 0; k < insn.n_writes; ++k)
        op.latency[k] = static_cast<uint8_t>(
            std::max(def_cycle(core_, t, insn, k) - static_cast<int>(core_.result_offset), 0));
    unsigned start = 0;
    for (unsigned s = 0; s < t.n_stages; ++s) {
        op.stage_start[s] = static_cast<uint8_t>(start);
        op.stage_cycles[s] = t.stages[s].cycles;
        op.stage_units[s] = t.stages[s].units;
        // A table's first stage is its dispatch slots where it has them, and
        // which slot does not matter.
        const bool dispatch = s == 0 && core_.dispatch_width == 0;
        if (!dispatch && (t.stages[s].units & (t.stages[s].units - 1)) != 0)
            op.flexible = true;
        start += static_cast<unsigned>(next_of(t.stages[s]));
    }
    op.n_stages = t.n_stages;
    return op;
}

// No record has two stages on one unit, so each stage is checked against
// what earlier instructions hold.
bool Pipeline::stage_fits(const Op &op, unsigned s, uint64_t cycle) const {
    uint32_t free = op.stage_units[s];
    const uint64_t start = cycle + op.stage_start[s];
    for (unsigned c = 0; c < op.stage_cycles[s]; ++c) free &= ~busy_[(start + c) % window];
    return free != 0;
}

bool Pipeline::stages_fit(const Op &op, uint64_t cycle) const {
    for (unsigned s = 0; s < op.n_stages; ++s)
        if (!stage_fits(op, s, cycle))
            return false;
    return true;
}

// The lowest free unit of each stage, as the fit found it.
Pipeline::Held Pipeline::reserve(const Op &op, uint64_t cycle) {
    Held held;
    held.op = &op;
    for (unsigned s = 0; s < op.n_stages; ++s) {
        uint32_t free = op.stage_units[s];
        const uint64_t start = cycle + op.stage_start[s];
        for (unsigned c = 0; c < op.stage_cycles[s]; ++c) free &= ~busy_[(start + c) % window];
        const uint32_t unit = free & (~free + 1);
        for (unsigned c = 0; c < op.stage_cycles[s]; ++c) busy_[(start + c) % window] |= unit;
        held.unit[s] = unit;
    }
    return held;
}

void Pipeline::mark_held(const Held &held, uint64_t cycle, bool taken) {
    const Op &op = *held.op;
    for (unsigned s = 0; s < op.n_stages; ++s) {
        const uint64_t start = cycle + op.stage_start[s];
        for (unsigned c = 0; c < op.stage_cycles[s]; ++c) {
            uint32_t &busy = busy_[(start + c) % window];
            busy = taken ? busy | held.unit[s] : busy & ~held.unit[s];
        }
    }
}

// Whether op issues in the last cycle once the units of that cycle's
// instructions are chosen again with op's taken first; if so, op (in mine)
// and they hold their new units, else they keep their old ones.
bool Pipeline::fits_with_last_cycle(const Op &op, Held &mine) {
    const uint64_t cycle = last_issue_;
    // Choosing again helps only where a unit was a choice, and not when the
    // dispatch slots are full.
    bool choice = false;
    for (unsigned k = 0; k < issued_in_last_; ++k) choice = choice || last_ops_[k].flexible;
    if (!choice || (core_.dispatch_width == 0 && op.n_stages > 0 && !stage_fits(op, 0, cycle)))
        return false;
    for (unsigned k = 0; k < issued_in_last_; ++k) mark_held(in_last_[k], cycle, false);
    if (stages_fit(op, cycle)) {
        mine = reserve(op, cycle);
        std::array<Held, 4> again{};
        unsigned placed = 0;
        while (placed < issued_in_last_ && stages_fit(last_ops_[placed], cycle)) {
            again[placed] = reserve(last_ops_[placed], cycle);
            ++placed;
        }
        if (placed == issued_in_last_) {
            std::copy(again.begin(), again.begin() + placed, in_last_.begin());
            return true;
        }
        for (unsigned k = 0; k < placed; ++k) mark_held(again[k], cycle, false);
        mark_held(mine, cycle, false);
    }
    for (unsigned k = 0; k < issued_in_last_; ++k) mark_held(in_last_[k], cycle, true);
    return false;
}

void Pipeline::forget_before(uint64_t cycle) {
    for (; forgotten_ < cycle; ++forgotten_) busy_[forgotten_ % window] = 0;
}

uint64_t Pipeline::issue(const Op &op, bool redirected) {
    const bool first = issued_in_last_ == 0;
    uint64_t cycle = last_issue_;
    if (redirected && !first)
        cycle = std::max(cycle, branch_issue_ + 1);
    if (core_.dispatch_width != 0 && cycle == last_issue_ &&
        issued_in_last_ >= core_.dispatch_width)
        cycle = last_issue_ + 1;
    if (!op.branch) {
        for (unsigned k = 0; k < op.n_reads; ++k) {
            const uint8_t r = op.reads[k];
            cycle = std::max(cycle, written_at_[r]);
            if (available_[r] > cycle + op.use)
                cycle = available_[r] - op.use;
        }
    }
    forget_before(cycle);
    Held held;
    bool joined = false;
    if (!first && cycle == last_issue_) {
        if (issued_in_last_ < in_last_.size()) {
            if (stages_fit(op, cycle)) {
                held = reserve(op, cycle);
                joined = true;
            } else {
                joined = fits_with_last_cycle(op, held);
            }
        }
        if (!joined)
            ++cycle;
    }
    if (!joined) {
        while (!stages_fit(op, cycle)) ++cycle;
        held = reserve(op, cycle);
        issued_in_last_ = 0;
    }
    last_ops_[issued_in_last_] = op;
    held.op = &last_ops_[issued_in_last_];
    in_last_[issued_in_last_++] = held;
    for (unsigned k = 0; k < op.n_writes; ++k) {
        available_[op.writes[k]] = cycle + op.latency[k];
        written_at_[op.writes[k]] = cycle + 1;
    }
    last_issue_ = cycle;
    if (op.branch)
        branch_issue_ = cycle;
    return cycle;
}

}  // namespace cycles
