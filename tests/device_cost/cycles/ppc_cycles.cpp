// Cycle estimates of the in-order core models (core_models.h) for what the
// counting plugin (tests/device_cost/qemu_icount.c, trace=FILE) recorded, and the checks
// of the models themselves:
//
//   ppc_cycles play [--groups N] [--models M,...] TRACE
//                                 one line per marker of the trace:
//                                 "mark INSNS CYCLES..." (one figure per model,
//                                 in the order of the header line "models ..."),
//                                 counts since the start; with --groups, the
//                                 markers come in groups of N, and only the
//                                 differences inside a group are exact (the
//                                 parts between groups are played at once);
//                                 with --models, only those models, and a line
//                                 "refused MODEL OPCODE..." after the header for
//                                 each other model whose core lacks an opcode
//                                 of the trace
//   ppc_cycles words [--models M,...] [--repeat N] WORD...
//                                 the issue cycle of each instruction of the
//                                 hexadecimal words played in a straight line
//                                 (N times), one line per model
//   ppc_cycles decode WORD...     each word's opcode, class, reads and writes
//   ppc_cycles check-tables       every record of the models against LLVM's
//                                 compiled itineraries, for every opcode of
//                                 the class table
//
// Exits 1 on a word it cannot decode, an opcode without a class, or one that
// the core of a model it plays does not implement, naming it.
#include <llvm/MC/MCInstrItineraries.h>
#include <llvm/MC/MCSchedule.h>
#include <llvm/MC/MCSubtargetInfo.h>
#include <llvm/MC/TargetRegistry.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core_models.h"
#include "ppc_decode.h"

namespace cycles {

namespace {

// The trace's record tags, as tests/device_cost/qemu_icount.c writes them.
constexpr uint32_t trace_mark = 0xFFFFFFFFu;
constexpr uint32_t trace_block = 0xFFFFFFFEu;
constexpr uint32_t trace_copy = 0xFFFFFFFDu;
constexpr std::size_t trace_history = 1u << 16;

struct Block {
    uint32_t pc = 0;
    std::vector<Insn> insns;
};

struct Trace {
    std::vector<uint32_t> words;
    std::vector<Block> blocks;  // by number
};

[[noreturn]] void fail(const std::string &what) {
    std::fprintf(stderr, "ppc_cycles: %s\n", what.c_str());
    std::exit(1);
}

bool read_trace(const char *path, Trace &trace) {
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr)
        return false;
    uint32_t buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, sizeof buffer[0], 4096, f)) > 0)
        trace.words.insert(trace.words.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

// The opcodes of the trace each core does not implement, with the blocks
// they are in.
using Refused = std::vector<std::map<std::string, int>>;  // by index in cores

// Decodes every block once; every opcode without a class is named, not only
// the first.
Refused decode_blocks(const Decoder &decoder, Trace &trace) {
    std::map<std::string, int> unknown;
    Refused refused(cores.size());
    const std::vector<uint32_t> &w = trace.words;
    for (std::size_t i = 0; i < w.size();) {
        if (w[i] == trace_block) {
            if (i + 4 > w.size() || i + 4 + w[i + 3] > w.size())
                fail("the trace ends inside a block");
            const uint32_t number = w[i + 1];
            const uint32_t n = w[i + 3];
            if (number >= trace.blocks.size())
                trace.blocks.resize(number + 1);
            Block &block = trace.blocks[number];
            block.pc = w[i + 2];
            block.insns.resize(n);
            // What this block holds, to count each block once.
            std::set<std::string> unknown_here;
            std::vector<std::set<std::string>> refused_here(cores.size());
            for (uint32_t k = 0; k < n; ++k) {
                std::string error;
                if (!decoder.decode(w[i + 4 + k], block.insns[k], error)) {
                    unknown_here.insert(error.substr(0, error.find(" (word")));
                    continue;
                }
                for (std::size_t c = 0; c < cores.size(); ++c)
                    if (!implements(*cores[c], block.insns[k].cls))
                        refused_here[c].insert(block.insns[k].opcode);
            }
            for (const std::string &error : unknown_here) ++unknown[error];
            for (std::size_t c = 0; c < cores.size(); ++c)
                for (const std::string &opcode : refused_here[c]) ++refused[c][opcode];
            i += 4 + n;
        } else {
            i += w[i] == trace_copy ? 3 : 1;
        }
    }
    for (const auto &[error, count] : unknown)
        std::fprintf(stderr, "ppc_cycles: %s, in %d blocks\n", error.c_str(), count);
    if (!unknown.empty())
        std::exit(1);
    return refused;
}

// The models a command plays: every one, or those of a comma-separated list.
std::vector<const CoreTable *> chosen_models(const char *list) {
    if (list == nullptr)
        return {cores.begin(), cores.end()};
    std::vector<const CoreTable *> chosen;
    const std::string text = list;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, end - start);
        const auto found = std::find_if(cores.begin(), cores.end(),
                                        [&](const CoreTable *core) { return name == core->name; });
        if (found == cores.end())
            fail("no model " + name + " (the models: e500mc, 440, G3)");
        if (std::find(chosen.begin(), chosen.end(), *found) == chosen.end())
            chosen.push_back(*found);
        start = end + 1;
    }
    return chosen;
}

// A core without an instruction would trap on it: its model does not time it.
std::string refusal(const CoreTable &core, const std::string &opcode) {
    return "the " + std::string(core.name) + " does not implement " + opcode +
           ": its model refuses it";
}

struct MarkCounts {
    uint64_t insns;
    uint64_t cycles;
};

// Where a part of the trace starts: the record, how many blocks ran before
// it, and the blocks a copy may reach back to.
struct Chunk {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t first_mark = 0;
    uint64_t position = 0;
    uint64_t insns_before = 0;
    std::vector<uint32_t> history;
};

// Walks the records from chunk.start to chunk.end, rebuilding the block
// sequence from its copies, and calls run(block number) for each block and
// mark() at each marker; returns the records' end.
template <typename Run, typename Mark>
void walk(const Trace &trace, Chunk &chunk, Run run, Mark mark) {
    const std::vector<uint32_t> &w = trace.words;
    std::vector<uint32_t> &history = chunk.history;
    uint64_t &position = chunk.position;
    auto step = [&](uint32_t number) {
        if (number >= trace.blocks.size() || trace.blocks[number].insns.empty())
            fail("the trace runs a block it never defined");
        run(number);
        history[position++ % trace_history] = number;
    };
    for (std::size_t i = chunk.start; i < chunk.end;) {
        if (w[i] == trace_mark) {
            mark(i);
            i += 1;
        } else if (w[i] == trace_block) {
            i += 4 + w[i + 3];
        } else if (w[i] == trace_copy) {
            if (i + 3 > w.size() || w[i + 1] == 0 || w[i + 1] > position ||
                w[i + 1] >= trace_history)
                fail("a copy reaches before the trace's start");
            const uint64_t distance = w[i + 1];
            for (uint32_t k = 0; k < w[i + 2]; ++k)
                step(history[(position - distance) % trace_history]);
            i += 3;
        } else {
            step(w[i]);
            i += 1;
        }
    }
}

// Cuts the trace after every group-th marker where the part so far holds
// about `share` instructions. A model keeps nothing of what ran more than a
// few dozen cycles before, and what runs between two groups (the driver's
// printing, a first call) is far longer: a part played on a fresh pipeline
// gives every difference between the markers of one group exactly as the
// whole trace played at once would.
std::vector<Chunk> cut(const Trace &trace, unsigned group, uint64_t share) {
    std::vector<Chunk> chunks;
    Chunk whole;
    whole.end = trace.words.size();
    whole.history.assign(trace_history, 0);
    chunks.push_back(whole);
    if (group == 0)
        return chunks;
    uint64_t insns = 0;
    std::size_t marks = 0;
    walk(
        trace, whole, [&](uint32_t number) { insns += trace.blocks[number].insns.size(); },
        [&](std::size_t i) {
            ++marks;
            if (marks % group == 0 && insns - chunks.back().insns_before >= share) {
                chunks.back().end = i + 1;
                Chunk next;
                next.start = i + 1;
                next.end = trace.words.size();
                next.first_mark = marks;
                next.position = whole.position;
                next.insns_before = insns;
                next.history = whole.history;
                chunks.push_back(std::move(next));
            }
        });
    return chunks;
}

// Plays one part of the trace on a fresh pipeline of one core: the
// instructions and the cycle (the last issue) at each of its markers,
// counted from the part's start.
std::vector<MarkCounts> play(const Trace &trace, Chunk chunk, const CoreTable &core) {
    Pipeline pipeline(core);
    std::vector<std::vector<Pipeline::Op>> ops(trace.blocks.size());
    for (std::size_t b = 0; b < trace.blocks.size(); ++b)
        for (const Insn &insn : trace.blocks[b].insns) ops[b].push_back(pipeline.prepare(insn));
    std::vector<MarkCounts> marks;
    uint64_t insns = 0;
    uint32_t next_pc = 0;
    walk(
        trace, chunk,
        [&](uint32_t number) {
            const Block &block = trace.blocks[number];
            bool redirected = block.pc != next_pc;
            for (const Pipeline::Op &op : ops[number]) {
                pipeline.issue(op, redirected);
                redirected = false;
            }
            insns += block.insns.size();
            next_pc = block.pc + 4 * static_cast<uint32_t>(block.insns.size());
        },
        [&](std::size_t) {
            marks.push_back({insns, pipeline.last_issue()});
        });
    return marks;
}

int play_command(const char *path, unsigned group, const std::vector<const CoreTable *> &models) {
    Trace trace;
    if (!read_trace(path, trace))
        fail(std::string("cannot read ") + path);
    Decoder decoder;
    const Refused refused = decode_blocks(decoder, trace);
    bool any = false;
    for (std::size_t c = 0; c < cores.size(); ++c)
        if (std::find(models.begin(), models.end(), cores[c]) != models.end())
            for (const auto &[opcode, blocks] : refused[c]) {
                std::fprintf(stderr, "ppc_cycles: %s, in %d blocks\n",
                             refusal(*cores[c], opcode).c_str(), blocks);
                any = true;
            }
    if (any)
        std::exit(1);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    uint64_t total = 0;
    {
        Chunk whole;
        whole.end = trace.words.size();
        whole.history.assign(trace_history, 0);
        walk(
            trace, whole, [&](uint32_t number) { total += trace.blocks[number].insns.size(); },
            [](std::size_t) {});
    }
    const std::vector<Chunk> chunks = cut(trace, group, total / (2 * threads) + 1);
    // Every part on every model, as many at once as the machine runs.
    const std::size_t n = models.size();
    std::vector<std::vector<std::vector<MarkCounts>>> results(
        n, std::vector<std::vector<MarkCounts>>(chunks.size()));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t job; (job = next++) < n * chunks.size();)
                results[job % n][job / n] = play(trace, chunks[job / n], *models[job % n]);
        });
    for (std::thread &t : workers) t.join();

    std::printf("models");
    for (const CoreTable *core : models) std::printf(" %s", core->name);
    std::printf("\n");
    for (std::size_t c = 0; c < cores.size(); ++c) {
        if (refused[c].empty())
            continue;
        std::printf("refused %s", cores[c]->name);
        for (const auto &entry : refused[c]) std::printf(" %s", entry.first.c_str());
        std::printf("\n");
    }
    std::vector<uint64_t> offset(n, 0);
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        for (std::size_t m = 0; m < results[0][k].size(); ++m) {
            const uint64_t insns = chunks[k].insns_before + results[0][k][m].insns;
            std::printf("mark %" PRIu64, insns);
            for (std::size_t c = 0; c < n; ++c) {
                const uint64_t cycles = offset[c] + results[c][k][m].cycles;
                std::printf(" %" PRIu64, cycles);
            }
            std::printf("\n");
        }
        for (std::size_t c = 0; c < n; ++c)
            if (!results[c][k].empty())
                offset[c] += results[c][k].back().cycles;
    }
    return 0;
}

std::vector<Insn> decode_words(const Decoder &decoder, int argc, char **argv, int first) {
    std::vector<Insn> insns;
    for (int i = first; i < argc; ++i) {
        char *end = nullptr;
        const unsigned long word = std::strtoul(argv[i], &end, 16);
        if (end == argv[i] || *end != '\0' || word > 0xFFFFFFFFul)
            fail(std::string("not a hexadecimal word: ") + argv[i]);
        Insn insn;
        std::string error;
        if (!decoder.decode(static_cast<uint32_t>(word), insn, error))
            fail(error);
        insns.push_back(insn);
    }
    return insns;
}

int words_command(int argc, char **argv, int first, unsigned long repeat,
                  const std::vector<const CoreTable *> &models) {
    Decoder decoder;
    const std::vector<Insn> insns = decode_words(decoder, argc, argv, first);
    for (const CoreTable *core : models)
        for (const Insn &insn : insns)
            if (!implements(*core, insn.cls)) {
                char word[24];
                std::snprintf(word, sizeof word, " (word 0x%08x)", insn.word);
                fail(refusal(*core, insn.opcode) + word);
            }
    for (const CoreTable *core : models) {
        Pipeline pipeline(*core);
        std::printf("%s", core->name);
        for (unsigned long r = 0; r < repeat; ++r)
            for (const Insn &insn : insns) std::printf(" %" PRIu64, pipeline.issue(insn, false));
        std::printf("\n");
    }
    return 0;
}

const char *reg_name(uint8_t r, char (&text)[8]) {
    if (r < reg_cr0)
        std::snprintf(text, sizeof text, "r%u", static_cast<unsigned>(r - reg_gpr0));
    else if (r < reg_lr)
        std::snprintf(text, sizeof text, "cr%u", static_cast<unsigned>(r - reg_cr0));
    else
        std::snprintf(text, sizeof text, "%s", r == reg_lr ? "lr" : r == reg_ctr ? "ctr" : "ca");
    return text;
}

int decode_command(int argc, char **argv) {
    Decoder decoder;
    for (const Insn &insn : decode_words(decoder, argc, argv, 2)) {
        std::printf("%08x %s \"%s\" reads", insn.word, insn.opcode, class_name(insn.cls));
        char text[8];
        for (unsigned k = 0; k < insn.n_reads; ++k)
            std::printf(" %s", reg_name(insn.reads[k], text));
        std::printf(" writes");
        for (unsigned k = 0; k < insn.n_writes; ++k)
            std::printf(" %s", reg_name(insn.writes[k], text));
        std::printf("\n");
    }
    return 0;
}

std::string describe(const Timing &t) {
    std::string text;
    char part[48];
    for (unsigned s = 0; s < t.n_stages; ++s) {
        const Stage &stage = t.stages[s];
        std::snprintf(part, sizeof part, " <%u, 0x%x, %d>", stage.cycles, stage.units,
                      stage.next < 0 ? stage.cycles : stage.next);
        text += part;
    }
    text += " [";
    for (unsigned k = 0; k < t.n_operand_cycles; ++k)
        text += (k ? ", " : "") + std::to_string(t.operand_cycles[k]);
    return text + "]";
}

Timing from_llvm(const llvm::InstrItineraryData &itineraries, unsigned sched_class) {
    Timing t{"", 0, {}, 0, {}};
    for (const llvm::InstrStage *s = itineraries.beginStage(sched_class);
         s != itineraries.endStage(sched_class) && t.n_stages < t.stages.size(); ++s)
        t.stages[t.n_stages++] =
            Stage{static_cast<uint8_t>(s->getCycles()), static_cast<uint32_t>(s->getUnits()),
                  static_cast<int16_t>(s->getNextCycles())};
    for (unsigned k = 0; k < t.operand_cycles.size(); ++k) {
        const int cycle = itineraries.getOperandCycle(sched_class, k);
        t.operand_cycles[k] = static_cast<int16_t>(cycle);
        if (cycle >= 0)
            t.n_operand_cycles = static_cast<uint8_t>(k + 1);
    }
    return t;
}

// Every opcode of the class table, on every core: the record of its class
// is what LLVM's compiled table gives its scheduling class.
int check_tables_command() {
    Decoder decoder;
    const llvm::Target *target = decoder.llvm_target();
    int failures = 0;
    for (const CoreTable *core : cores) {
        std::unique_ptr<llvm::MCSubtargetInfo> subtarget(
            target->createMCSubtargetInfo("powerpc-unknown-linux-gnu", core->llvm_cpu, ""));
        const llvm::InstrItineraryData itineraries =
            subtarget->getInstrItineraryForCPU(core->llvm_cpu);
        const unsigned width = subtarget->getSchedModel().IssueWidth;
        if (core->dispatch_width == 0) {
            const Timing &simple = core->timing[0];
            const int slots = __builtin_popcount(simple.stages[0].units);
            if (static_cast<unsigned>(slots) != width) {
                std::printf("%s: %d dispatch units, LLVM's IssueWidth is %u\n", core->name, slots,
                            width);
                ++failures;
            }
        }
        int checked = 0;
        for (const OpcodeClass &oc : opcode_classes) {
            const Timing &model = core->timing[static_cast<std::size_t>(oc.cls)];
            const Timing llvm_timing =
                from_llvm(itineraries, decoder.sched_class(decoder.opcode_number(oc.name)));
            if (model.record == nullptr || describe(model) != describe(llvm_timing)) {
                std::printf("%s: %s (%s): the model has %s%s, %s has%s\n", core->name, oc.name,
                            class_name(oc.cls), model.record ? model.record : "no record",
                            model.record ? describe(model).c_str() : "", core->source,
                            describe(llvm_timing).c_str());
                ++failures;
            }
            if (!implements(*core, oc.cls))
                std::printf("%s: %s (%s): %s\n", core->name, oc.name, class_name(oc.cls),
                            refusal(*core, oc.name).c_str());
            ++checked;
        }
        std::printf("%s: %d opcodes against %s (LLVM's %s), IssueWidth %u%s\n", core->name, checked,
                    core->source, core->llvm_cpu, width,
                    core->dispatch_width ? (", the model dispatches " +
                                            std::to_string(core->dispatch_width) + " a cycle")
                                               .c_str()
                                         : "");
    }
    if (failures != 0) {
        std::printf("%d records differ from LLVM's tables\n", failures);
        return 1;
    }
    std::printf("every record as LLVM's tables give it\n");
    return 0;
}

}  // namespace

}  // namespace cycles

int main(int argc, char **argv) {
    using namespace cycles;
    // The options of play and words, in any order before their operands.
    int first = 2;
    unsigned group = 0;
    unsigned long repeat = 1;
    const char *models = nullptr;
    const bool plays =
        argc >= 2 && (std::strcmp(argv[1], "play") == 0 || std::strcmp(argv[1], "words") == 0);
    while (plays && first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--groups") == 0 && std::strcmp(argv[1], "play") == 0)
            group = static_cast<unsigned>(std::strtoul(argv[first + 1], nullptr, 10));
        else if (std::strcmp(argv[first], "--repeat") == 0 && std::strcmp(argv[1], "words") == 0)
            repeat = std::strtoul(argv[first + 1], nullptr, 10);
        else if (std::strcmp(argv[first], "--models") == 0)
            models = argv[first + 1];
        else
            break;
        first += 2;
    }
    if (argc == first + 1 && std::strcmp(argv[1], "play") == 0)
        return play_command(argv[first], group, chosen_models(models));
    if (argc > first && std::strcmp(argv[1], "words") == 0)
        return words_command(argc, argv, first, repeat, chosen_models(models));
    if (argc >= 3 && std::strcmp(argv[1], "decode") == 0)
        return decode_command(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "check-tables") == 0)
        return check_tables_command();
    std::fprintf(stderr,
                 "usage: %s play [--groups N] [--models M,...] TRACE | "
                 "words [--models M,...] [--repeat N] WORD... | decode WORD... | check-tables\n",
                 argv[0]);
    return 2;
}
