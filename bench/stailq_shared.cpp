// STAILQ operations behind a shared object boundary (see stailq_shared.h).
#include "stailq_shared.h"

extern "C" {

void shared_stailq_link_tail(NodeQueue *q, Node *n) {
    STAILQ_INSERT_TAIL(q, n, entry);
}

int shared_stailq_unlink_head(NodeQueue *q, Node **removed) {
    Node *first = STAILQ_FIRST(q);
    // An empty queue returns 0 with *removed untouched; the removal below reads the first node's
    // link, so it needs this test.
    if (first == nullptr)
        return 0;
    *removed = first;
    STAILQ_REMOVE_HEAD(q, entry);
    return 1;
}

void *shared_stailq_walk(NodeQueue *q, std::int32_t (*callback)(void *, void *), void *arg) {
    Node *n;
    // The link is read after the callback returns, so the callback must not free n.
    STAILQ_FOREACH(n, q, entry) {
        callback(n, arg);
    }
    return nullptr;
}

}  // extern "C"
