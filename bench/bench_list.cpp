// The intrusive list against <sys/queue.h> STAILQ. The STAILQ operations sit
// behind out-of-line functions that the optimiser may not see through, so
// both sides pay one call per operation. Our calls also go into the shared
// object: the *_via_pointer row calls the same STAILQ functions through
// pointers (the indirection alone), and the two_empty_calls rows price a call
// into the library that does almost nothing against one in this binary.
// The shared_stailq rows run the STAILQ operations and walk from a shared
// object of their own, so that both sides pay the same kind of call.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plovikutils.h"
#include "stailq_shared.h"

namespace {

constexpr std::uint32_t kLinkOffset = 0;

__attribute__((noipa)) void stailq_link_tail(NodeQueue *q, Node *n) {
    STAILQ_INSERT_TAIL(q, n, entry);
}

__attribute__((noipa)) int stailq_unlink_head(NodeQueue *q, Node **removed) {
    Node *first = STAILQ_FIRST(q);
    if (first == nullptr)
        return 0;
    *removed = first;
    STAILQ_REMOVE_HEAD(q, entry);
    return 1;
}

__attribute__((noipa)) void *stailq_walk(NodeQueue *q, sll_walk_fn callback, void *arg) {
    Node *n;
    STAILQ_FOREACH(n, q, entry) {
        callback(n, arg);
    }
    return nullptr;
}

using StailqLinkTail = void (*)(NodeQueue *, Node *);
using StailqUnlinkHead = int (*)(NodeQueue *, Node **);
// volatile: the compiler must load and call them as a PLT entry does.
StailqLinkTail volatile g_link_tail = stailq_link_tail;
StailqUnlinkHead volatile g_unlink_head = stailq_unlink_head;

__attribute__((noipa)) int local_is_empty(const sll_list *list) {
    return (list == nullptr || list->signature != SLL_SIGNATURE || list->head == nullptr) ? 1 : 0;
}

// The callback both walks call: reads the element, as real visitors do.
__attribute__((noipa)) std::int32_t add_payload(void *element, void *arg) {
    *static_cast<std::uint64_t *>(arg) += static_cast<Node *>(element)->payload;
    return 0;
}

std::vector<Node> make_nodes(std::size_t n) {
    std::vector<Node> nodes(n);
    for (std::size_t i = 0; i < n; ++i) nodes[i].payload = static_cast<std::uint32_t>(i);
    return nodes;
}

// One unlink at the head and one link at the tail per iteration, on a queue
// that keeps its length.
void BM_sll_tail_head_cycle(benchmark::State &state) {
    std::vector<Node> nodes = make_nodes(static_cast<std::size_t>(state.range(0)));
    sll_list list;
    sll_init(&list, kLinkOffset);
    for (Node &n : nodes) sll_link_tail(&list, &n);
    for (auto _ : state) {
        void *e;
        sll_unlink_head(&list, &e);
        sll_link_tail(&list, e);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations());
}

// The STAILQ side of the cycle, by where its two operations are called:
// in this binary, through pointers, or in a shared object of their own
// (whose call costs what ours do).
struct InBinary {
    static void link_tail(NodeQueue *q, Node *n) { stailq_link_tail(q, n); }
    static int unlink_head(NodeQueue *q, Node **e) { return stailq_unlink_head(q, e); }
};
struct ViaPointer {
    static void link_tail(NodeQueue *q, Node *n) { g_link_tail(q, n); }
    static int unlink_head(NodeQueue *q, Node **e) { return g_unlink_head(q, e); }
};
struct InSharedObject {
    static void link_tail(NodeQueue *q, Node *n) { shared_stailq_link_tail(q, n); }
    static int unlink_head(NodeQueue *q, Node **e) { return shared_stailq_unlink_head(q, e); }
};

template <typename Ops>
void BM_stailq_cycle(benchmark::State &state) {
    std::vector<Node> nodes = make_nodes(static_cast<std::size_t>(state.range(0)));
    NodeQueue q;
    STAILQ_INIT(&q);
    for (Node &n : nodes) stailq_link_tail(&q, &n);
    for (auto _ : state) {
        Node *e = nullptr;
        Ops::unlink_head(&q, &e);
        Ops::link_tail(&q, e);
        benchmark::DoNotOptimize(e);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_sll_two_empty_calls(benchmark::State &state) {
    sll_list list;
    sll_init(&list, kLinkOffset);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sll_is_empty(&list));
        benchmark::DoNotOptimize(sll_is_empty(&list));
    }
}

void BM_local_two_empty_calls(benchmark::State &state) {
    sll_list list;
    sll_init(&list, kLinkOffset);
    for (auto _ : state) {
        benchmark::DoNotOptimize(local_is_empty(&list));
        benchmark::DoNotOptimize(local_is_empty(&list));
    }
}

// Items are elements visited, so items per second compares per-element cost.
void BM_sll_walk(benchmark::State &state) {
    std::vector<Node> nodes = make_nodes(static_cast<std::size_t>(state.range(0)));
    sll_list list;
    sll_init(&list, kLinkOffset);
    for (Node &n : nodes) sll_link_tail(&list, &n);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sll_walk(&list, add_payload, &sum, 0));
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The STAILQ walk in this binary or in the shared object of its own.
struct WalkInBinary {
    static void *walk(NodeQueue *q, sll_walk_fn f, void *arg) { return stailq_walk(q, f, arg); }
};
struct WalkInSharedObject {
    static void *walk(NodeQueue *q, sll_walk_fn f, void *arg) {
        return shared_stailq_walk(q, f, arg);
    }
};

template <typename Ops>
void BM_stailq_walk(benchmark::State &state) {
    std::vector<Node> nodes = make_nodes(static_cast<std::size_t>(state.range(0)));
    NodeQueue q;
    STAILQ_INIT(&q);
    for (Node &n : nodes) stailq_link_tail(&q, &n);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ops::walk(&q, add_payload, &sum));
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_sll_tail_head_cycle)->Arg(64);
BENCHMARK(BM_stailq_cycle<InBinary>)->Name("BM_stailq_tail_head_cycle")->Arg(64);
BENCHMARK(BM_stailq_cycle<ViaPointer>)->Name("BM_stailq_tail_head_cycle_via_pointer")->Arg(64);
BENCHMARK(BM_stailq_cycle<InSharedObject>)->Name("BM_shared_stailq_tail_head_cycle")->Arg(64);
BENCHMARK(BM_sll_two_empty_calls);
BENCHMARK(BM_local_two_empty_calls);
BENCHMARK(BM_sll_walk)->Arg(16)->Arg(1024);
BENCHMARK(BM_stailq_walk<WalkInBinary>)->Name("BM_stailq_walk")->Arg(16)->Arg(1024);
BENCHMARK(BM_stailq_walk<WalkInSharedObject>)->Name("BM_shared_stailq_walk")->Arg(16)->Arg(1024);
