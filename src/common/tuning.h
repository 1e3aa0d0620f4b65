// Every choice of the library whose best value depends on the core the code
// runs on, for each core a build can be tuned for (the build option
// PLOVIKUTILS_TUNE_CORE, which defines PLOVIKUTILS_TUNE_CORE to one of the
// names of `core` below; unset is `generic`).
//
// Each value is read off the device-cost rows of its build, which the
// device-cost workflow measures: the generic build on every core model, each
// core's build (compiled with that core's -mcpu) on its own, and for each
// build the two it is compared with, whose hashes take their blocks from the
// first byte on and never (-DPLOVIKUTILS_TUNE_<HASH>_BLOCKS_FROM=0 and
// =0xFFFFFFFF, tests/device_cost/tuned_builds.cmake). The floors of each build
// (tests/device_cost/device_cost*.floors) hold what it costs, and the test
// device_cost.tuning holds each value to its rule:
//
// - A core's value is the length from which its build's blocks are no dearer
//   than its steps, in its model's cycles, at every length the driver
//   measures (within one block, 8 bytes).
// - A generic value is the lowest length from which the blocks keep the hash
//   no dearer than its plain loop at every length (1 to 192 bytes, 1 KiB, 4
//   KiB) in instructions, with its 1 KiB instruction floor, and in the cycles
//   of every model within 1%; the lowest, because the blocks pay earliest on
//   the cores that take two products at a time. The instructions are exact
//   and no threshold may break them; where no threshold reaches every model
//   at every length (a length where the steps and the blocks both fall
//   short), the one that falls least short at its worst lengths. Within one
//   block of the sweep's and holding the instructions; above it where the
//   build's floors ask for it, since the sweep leaves out the compare the
//   threshold adds.
//
// To read the values again after a change to the hashes or a model:
//
//     cmake --workflow --preset device-cost
//     python3 tests/device_cost/tune_sweep.py
//
// A generic build for another processor takes its blocks from the first
// block on, a rule with no number to read off anything: an out-of-order
// host overlaps a block's independent products and rotations, so the blocks
// pay as soon as there is one (bench_hash on the x86-64 development host:
// rs_hash at 16 bytes 16.2 ns with the device's generic values, 9.7 to 11.6
// ns from the first block), and no check could hold values read off a host
// (only a timed one, which says more about the machine's load than about the
// code). A build tuned for a core takes that core's values on any processor.
#ifndef PLOVIKUTILS_TUNING_H
#define PLOVIKUTILS_TUNING_H

#include <array>
#include <cstdint>

namespace plovikutils::detail::tuning {

enum class core { generic, e500mc, ppc440, e300 };

#ifndef PLOVIKUTILS_TUNE_CORE
#define PLOVIKUTILS_TUNE_CORE generic
#endif
inline constexpr core tuned_core = core::PLOVIKUTILS_TUNE_CORE;

// A length from which a hash never leaves its steps.
inline constexpr uint32_t never = 0xFFFFFFFFu;

// The length from which each hash leaves its byte steps for its blocks (0:
// from the first block on). Below it the constants a block needs cost more
// than the steps it saves.
struct blocks_from {
    uint32_t bkdr;
    uint32_t djb;
    uint32_t sdbm;
    uint32_t rs;
    uint32_t dek;
};

// Indexed by core: {BKDR, DJB, SDBM, RS, DEK}. A core's value is the crossing
// tests/device_cost/tune_sweep.py prints for its build in its model's cycles (its
// instructions' crossings, which the core's build gives up for its cycles,
// are beside it); "never" where the blocks are dearer at every length.
inline constexpr std::array<blocks_from, 4> hash_blocks_from = {{
    // generic: by the rule at the top (the crossings of blocks against steps
    // were e500mc 16, 16, 16, 48, 24; 440 24, 24, 40, 112, 24; G3 166, 161,
    // 48, never, 96; instructions 56, 56, 152, 168, 64). Each is where the
    // G3's blocks, whose multiplier takes one product at a time, come within
    // 1% of the loop. The sweep's figures leave out the compare a threshold
    // adds to the blocks' path, so BKDR and DJB sit at 121 (118, 113 by the
    // sweep: the G3 was 0.990x at 118 to 120 B) and SDBM at 55 (48: one
    // instruction over the loop at 54 B). DEK's steps and blocks both beat
    // the loop at every length on every model, so the sweep's value is 12,
    // the first that passes; below 24 B its blocks cost more than its steps
    // on every model, so DEK sits a block above, at 20.
    {121, 121, 55, 160, 20},
    // e500mc: its build on the e500mc model (instructions 56, 40, 24, 168,
    // 64).
    {16, 32, 16, 32, 26},
    // 440: its build on the 440 model (instructions 56, 56, 184, 168, 64).
    {16, 16, 24, 72, 24},
    // e300: its build (-mcpu=e300c3) on the G3 model (instructions 56, 40,
    // 22, 168, 64).
    {48, never, never, never, 96},
}};

// How SDBM spells its multiplies by 65599, too wide for an immediate: as
// GCC tuned for the core does (for every core here, four shifts and adds in
// the steps, a byte load per byte in the blocks), or keeping 65599 in a
// register for one multiply per product in the steps and reading the blocks'
// bytes a word at a time (hash_mul.cpp), which costs eight instructions a
// call more for the blocks' constants. The second pays on a core whose
// multiplier takes a product every cycle while its load pipe takes a byte
// every other cycle.
enum class sdbm_spelling { shifts_and_bytes, multiplies_and_words };

// Indexed by core, each read off its build's SDBM rows (sdbm_hash against
// sdbm_loop, loop / ours) with either value, and held by its build's floors
// (device_cost*.floors), which the other value breaks: the 440's SDBM falls
// below its loop in the 440 model's cycles (0.952x at 18 bytes) and its goal
// at 32 bytes, the generic's and the e500mc's below their instruction
// floors, the e300's below its G3 floor at 1 KiB. Figures: with shifts and
// bytes, then with multiplies and words.
inline constexpr std::array<sdbm_spelling, 4> sdbm_spellings = {
    // generic: the words' constants cost instructions the goal has none to
    // spare for (at 55 bytes 1.000x, then 0.960x), and the multiplies cost
    // cycles in the steps (at 14 bytes on the e500mc model 1.126x, then
    // 1.110x; 440 1.065x, 1.051x; G3 1.032x, 1.021x).
    sdbm_spelling::shifts_and_bytes,
    // e500mc: as the generic build (lowest in instructions 0.796x, then
    // 0.739x, at 16 bytes; lowest in cycles 1.121x, then 1.093x).
    sdbm_spelling::shifts_and_bytes,
    // 440: at 32 bytes 1.21x, then 1.34x the loop in the 440 model's cycles
    // (135, then 122; the loop 163), at 14 bytes 0.965x, then 1.04x (85,
    // then 79; the loop 82); at 1 KiB 1.218x, then 1.215x in instructions.
    sdbm_spelling::multiplies_and_words,
    // e300: no SDBM blocks, and the multiplies in its steps cost the G3
    // model, whose multiplier takes one product at a time, more than the
    // instructions they save: at 1 KiB 1.499x, then 1.000x the loop in
    // cycles, 0.80x, then 1.14x in instructions (lowest in cycles, 1 to 192
    // bytes, 1.272x, then 1.000x).
    sdbm_spelling::shifts_and_bytes,
};

// Every hash's blocks take eight bytes.
inline constexpr uint32_t first_block = 8;

#if defined(__powerpc__)
inline constexpr bool device_isa = true;
#else
inline constexpr bool device_isa = false;
#endif

inline constexpr blocks_from tuned_blocks_from =
    tuned_core == core::generic && !device_isa
        ? blocks_from{first_block, first_block, first_block, first_block, first_block}
        : hash_blocks_from[static_cast<int>(tuned_core)];

}  // namespace plovikutils::detail::tuning

#ifndef PLOVIKUTILS_TUNE_BKDR_BLOCKS_FROM
#define PLOVIKUTILS_TUNE_BKDR_BLOCKS_FROM (plovikutils::detail::tuning::tuned_blocks_from.bkdr)
#endif
#ifndef PLOVIKUTILS_TUNE_DJB_BLOCKS_FROM
#define PLOVIKUTILS_TUNE_DJB_BLOCKS_FROM (plovikutils::detail::tuning::tuned_blocks_from.djb)
#endif
#ifndef PLOVIKUTILS_TUNE_SDBM_BLOCKS_FROM
#define PLOVIKUTILS_TUNE_SDBM_BLOCKS_FROM (plovikutils::detail::tuning::tuned_blocks_from.sdbm)
#endif
#ifndef PLOVIKUTILS_TUNE_RS_BLOCKS_FROM
#define PLOVIKUTILS_TUNE_RS_BLOCKS_FROM (plovikutils::detail::tuning::tuned_blocks_from.rs)
#endif
#ifndef PLOVIKUTILS_TUNE_DEK_BLOCKS_FROM
#define PLOVIKUTILS_TUNE_DEK_BLOCKS_FROM (plovikutils::detail::tuning::tuned_blocks_from.dek)
#endif
// 0: shifts and bytes, 1: multiplies and words.
#ifndef PLOVIKUTILS_TUNE_SDBM_SPELLING
#define PLOVIKUTILS_TUNE_SDBM_SPELLING                             \
    (plovikutils::detail::tuning::sdbm_spellings[static_cast<int>( \
        plovikutils::detail::tuning::tuned_core)])
#endif

namespace plovikutils::detail::tuning {

// What the hashes read: the tuned values, or the -D overrides.
inline constexpr uint32_t bkdr_blocks_from = PLOVIKUTILS_TUNE_BKDR_BLOCKS_FROM;
inline constexpr uint32_t djb_blocks_from = PLOVIKUTILS_TUNE_DJB_BLOCKS_FROM;
inline constexpr uint32_t sdbm_blocks_from = PLOVIKUTILS_TUNE_SDBM_BLOCKS_FROM;
inline constexpr uint32_t rs_blocks_from = PLOVIKUTILS_TUNE_RS_BLOCKS_FROM;
inline constexpr uint32_t dek_blocks_from = PLOVIKUTILS_TUNE_DEK_BLOCKS_FROM;
inline constexpr sdbm_spelling sdbm_spelled =
    static_cast<sdbm_spelling>(PLOVIKUTILS_TUNE_SDBM_SPELLING);

}  // namespace plovikutils::detail::tuning

#endif
