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
// =0xFFFFFFFF, tests/device_cost/tuned_builds.cmake). The test device_cost.tuning fails
// where a value is more than one block (8 bytes) from the crossing it stands
// for, and the floors of each build (tests/device_cost/device_cost*.floors) hold what it
// costs. To read the values again after a change to the hashes or a model:
//
//     cmake --workflow --preset device-cost
//     python3 tests/device_cost/tune_sweep.py
//
// which prints, per build and model, the length from which each hash's
// blocks are no dearer than its steps at every length the driver measures.
//
// Builds for other processors take the generic values: an out-of-order host
// has no check that could hold values of its own (only a timed one, which
// says more about the machine's load than about the code), and the library
// is for the device.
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
    // generic: the highest crossing of the generic build over the three
    // models and its instructions, so that no core pays for the blocks
    // (e500mc 16, 16, 24, 48, 23; 440 24, 24, 64, 112, 24; G3 161, 153,
    // 160, never, 40; instructions 56, 55, 192, 168, 64). On the G3, whose
    // multiplier takes one product at a time, RS's blocks, with nine
    // products a block, are dearer than its steps even at 4 KiB.
    {161, 153, 192, never, 64},
    // e500mc: its build on the e500mc model (instructions 56, 32, 56, 168,
    // 64).
    {16, 32, 16, 32, 16},
    // 440: its build on the 440 model (instructions 56, 55, 56, 168, 64).
    {16, 16, 32, 72, 16},
    // e300: its build (-mcpu=e300c3) on the G3 model (instructions 56, 32,
    // 48, 168, 64).
    {48, never, never, never, 25},
}};

inline constexpr blocks_from tuned_blocks_from = hash_blocks_from[static_cast<int>(tuned_core)];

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

namespace plovikutils::detail::tuning {

// What the hashes read: the tuned values, or the -D overrides.
inline constexpr uint32_t bkdr_blocks_from = PLOVIKUTILS_TUNE_BKDR_BLOCKS_FROM;
inline constexpr uint32_t djb_blocks_from = PLOVIKUTILS_TUNE_DJB_BLOCKS_FROM;
inline constexpr uint32_t sdbm_blocks_from = PLOVIKUTILS_TUNE_SDBM_BLOCKS_FROM;
inline constexpr uint32_t rs_blocks_from = PLOVIKUTILS_TUNE_RS_BLOCKS_FROM;
inline constexpr uint32_t dek_blocks_from = PLOVIKUTILS_TUNE_DEK_BLOCKS_FROM;

}  // namespace plovikutils::detail::tuning

#endif
