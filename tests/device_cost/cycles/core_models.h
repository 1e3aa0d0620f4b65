// In-order pipeline models of three PowerPC cores, each timed by LLVM's
// published itinerary table of that core: e500mc (PPCScheduleE500mc.td), 440
// (PPCSchedule440.td) and G3/750 (PPCScheduleG3.td), the last standing in for
// the e300/603e. The models are estimates: they know no caches (every access
// hits), no memory dependences, and predict every branch (see Pipeline).
#pragma once

#include <array>
#include <cstdint>

#include "opcode_classes.h"
#include "ppc_decode.h"

namespace cycles {

// A stage of an itinerary, as the tables write InstrStage<cycles, [units],
// next>: one of the units of the mask is taken for that many cycles, and the
// next stage starts next cycles after this one (-1: when this one ends).
struct Stage {
    uint8_t cycles;
    uint32_t units;
    int16_t next = -1;
};

// One record of a table: its stages and its operand cycles (results first,
// then sources, as LLVM orders an instruction's operands).
struct Timing {
    const char *record;
    uint8_t n_stages;
    std::array<Stage, 16> stages;  // the 440's isync has sixteen
    uint8_t n_operand_cycles;
    std::array<int16_t, 4> operand_cycles;
};

// Where a model takes another value than its table, and why.
struct Departure {
    Class cls;
    uint8_t operand;
    int16_t cycle;
};

struct CoreTable {
    const char *name;      // as the device-cost tables name the model
    const char *llvm_cpu;  // whose compiled itineraries check_tables compares
    const char *source;    // the table the records come from
    // Instructions dispatched a cycle where the table has no dispatch stage
    // to say it (0: its stages say it).
    uint8_t dispatch_width;
    // What the table's operand cycles count before a simple integer result
    // can be read: a source read at cycle u of an instruction issued at t
    // gets a result defined at cycle d of one issued at p once
    // t + u >= p + d - result_offset, and never in the cycle of p itself.
    uint8_t result_offset;
    // Without operand cycles, every result comes when the stages end, as
    // LLVM takes such a table.
    bool has_operand_cycles;
    std::array<Timing, static_cast<std::size_t>(Class::count)> timing;
    uint8_t n_departures;
    std::array<Departure, 2> departures;
    // Classes the core does not implement, whatever its table says of them:
    // the model refuses their instructions, named, rather than time code
    // the core would trap on.
    uint8_t n_absent;
    std::array<Class, 2> absent;
};

constexpr bool implements(const CoreTable &core, Class c) {
    for (unsigned k = 0; k < core.n_absent; ++k)
        if (core.absent[k] == c)
            return false;
    return true;
}

extern const CoreTable e500mc_table;
extern const CoreTable p440_table;
extern const CoreTable g3_table;
inline constexpr std::array<const CoreTable *, 3> cores = {&e500mc_table, &p440_table, &g3_table};

// Plays instructions in order on one core: each issues in the first cycle
// where it is no earlier than the one before it, its sources are ready,
// every stage finds a free unit, and the dispatch width allows it. The
// instructions of one cycle are given their units together: where one has a
// choice (the 440's simple integer ops, I pipe or J pipe), it leaves the
// unit another of its cycle needs. Branches
// are taken to be predicted: they wait for no source, and the only cost of a
// taken one is that its target issues in a later cycle than the branch.
class Pipeline {
public:
    // An instruction with what its record says worked out once: when it reads
    // its sources, when each result comes (cycles after its issue), and its
    // stages as offsets from the issue cycle.
    struct Op {
        bool branch;
        bool flexible;  // a stage after the first may take one of several units
        uint8_t use;
        uint8_t n_reads;
        uint8_t n_writes;
        uint8_t n_stages;
        std::array<uint8_t, 10> reads;
        std::array<uint8_t, 8> writes;
        std::array<uint8_t, 8> latency;
        std::array<uint8_t, 16> stage_start;
        std::array<uint8_t, 16> stage_cycles;
        std::array<uint32_t, 16> stage_units;
    };

    explicit Pipeline(const CoreTable &core);
    Op prepare(const Insn &insn) const;
    // The cycle op issues in; redirected: it is the target of a taken branch.
    uint64_t issue(const Op &op, bool redirected);
    uint64_t issue(const Insn &insn, bool redirected) { return issue(prepare(insn), redirected); }
    uint64_t last_issue() const { return last_issue_; }

private:
    // The units an instruction took, stage by stage, so that the pair of one
    // cycle can be given its pipes again.
    struct Held {
        const Op *op = nullptr;
        std::array<uint32_t, 16> unit{};
    };

    bool stage_fits(const Op &op, unsigned s, uint64_t cycle) const;
    bool stages_fit(const Op &op, uint64_t cycle) const;
    Held reserve(const Op &op, uint64_t cycle);
    void mark_held(const Held &held, uint64_t cycle, bool taken);
    bool fits_with_last_cycle(const Op &op, Held &mine);
    void forget_before(uint64_t cycle);

    static constexpr std::size_t window = 256;  // far beyond the longest stage
    const CoreTable &core_;
    std::array<uint64_t, reg_count> available_{};   // reg_count from ppc_decode.h
    std::array<uint64_t, reg_count> written_at_{};  // issue cycle of the last writer + 1
    std::array<uint32_t, window> busy_{};
    uint64_t forgotten_ = 0;  // busy_ holds cycles from here on
    uint64_t last_issue_ = 0;
    uint64_t branch_issue_ = 0;
    unsigned issued_in_last_ = 0;
    std::array<Held, 4> in_last_{};  // what issued in the last cycle, in order
    std::array<Op, 4> last_ops_{};
};

}  // namespace cycles
