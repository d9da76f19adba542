/*
 * Runs numbered work items on a few threads that all pull the next index from one atomic counter,
 * so each index is taken exactly once. Threads are capped at count: with count 3 and jobs 32 only
 * three start, and jobs 0 counts as 1.
 */
#include "common/bounded_workers.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kelvad {

namespace {

void BlockStopSignalsInThisThread() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
    // The mask applies only to the calling worker thread and is set before it takes any work.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
}

}  // namespace

void ForEachBounded(std::size_t count, std::size_t jobs, const std::function<void(std::size_t)>& each) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) each(i);
    };
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < std::min(std::max<std::size_t>(jobs, 1), count); ++i) {
        try {
            workers.emplace_back([&] {
                BlockStopSignalsInThisThread();
                work();
            });
        } catch (const std::system_error&) {
            break;  // the system gives no more threads: those running share the work
        }
    }
    // When not even one thread could start, the caller does all the work itself.
    if (workers.empty()) work();
    for (std::thread& worker : workers) worker.join();
}

}  // namespace kelvad
