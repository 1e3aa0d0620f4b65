// The list takes no lock: a child forked while another thread holds the
// loader's lock (here inside dl_iterate_phdr, as an unwinder, a profiler or a
// sanitizer may be at any moment) walks and unlinks all the same. Its own
// program, so that the child's walk is the first of the process: that is
// when the list finds out how to step.
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "plovikutils.h"

namespace {

std::atomic<bool> inside{false};
std::atomic<bool> stop{false};

// Called with the loader's lock held: holds it until told to stop.
int hold(dl_phdr_info * /*info*/, std::size_t /*size*/, void * /*arg*/) {
    inside.store(true);
    while (!stop.load()) {
        const timespec pause{0, 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return 1;
}

struct Element {
    std::uint32_t id;
    void *link;
};

int32_t count(void * /*element*/, void *arg) {
    ++*static_cast<int *>(arg);
    return 0;
}

// In the child: only calls that take no lock of the C library either.
[[noreturn]] void walk_and_exit() {
    sll_list list;
    Element elements[3] = {};
    int ok = sll_init(&list, offsetof(Element, link));
    for (Element &e : elements) ok &= sll_link_tail(&list, &e);
    int visited = 0;
    ok &= sll_walk(&list, count, &visited, 0) == nullptr && visited == 3 ? 1 : 0;
    ok &= sll_unlink(&list, &elements[2]);
    ok &= sll_get_tail(&list) == &elements[1] ? 1 : 0;
    _exit(ok == 1 ? 0 : 1);
}

// Waits up to ten seconds for the child; kills it if it is still waiting.
int wait_for(pid_t child) {
    for (int tenth = 0; tenth < 100; ++tenth) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        const timespec pause{0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

TEST(SllFork, ChildForkedWhileTheLoaderIsLockedWalks) {
    std::thread holder([] { dl_iterate_phdr(hold, nullptr); });
    while (!inside.load()) std::this_thread::yield();
    const pid_t child = fork();
    if (child == 0) {
        walk_and_exit();
    }
    ASSERT_GT(child, 0);
    const int status = wait_for(child);
    stop.store(true);
    holder.join();
    ASSERT_NE(status, -1) << "the child's first walk did not finish: it waits for a lock";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's walk or unlink gave a wrong result";
}

}  // namespace
