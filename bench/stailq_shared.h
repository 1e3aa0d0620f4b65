// The STAILQ baseline of the list benchmark, and a copy of its operations
// built into a shared object of their own: calling that copy costs what a
// call into libplovikutils costs, so the two can be compared like for like.
#ifndef PLOVIKUTILS_BENCH_STAILQ_SHARED_H
#define PLOVIKUTILS_BENCH_STAILQ_SHARED_H

#include <sys/queue.h>

#include <cstddef>  // NULL, which the queue macros use
#include <cstdint>

struct Node {
    STAILQ_ENTRY(Node) entry;  // offset 0: also the link word of the sll list
    std::uint32_t payload;
};
STAILQ_HEAD(NodeQueue, Node);

extern "C" {
void shared_stailq_link_tail(NodeQueue *q, Node *n);
int shared_stailq_unlink_head(NodeQueue *q, Node **removed);
// STAILQ_FOREACH calling back for each node; the callback's results are ignored.
void *shared_stailq_walk(NodeQueue *q, std::int32_t (*callback)(void *, void *), void *arg);
}

#endif
