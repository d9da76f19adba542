/*
 * Waits on the device and on the cancel flag's descriptor when the control has one; without that
 * descriptor the flag is re-read at least every 50 ms. The poll time-out is recomputed from the
 * fixed deadline on every pass, so an interrupting signal restarts the wait without moving its
 * end.
 */
#include "link/cancellable_wait.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

// Only without an eventfd (the system refused one): the flag is looked at this often.
constexpr std::chrono::milliseconds kFlagSlice{50};

// Clock::time_point::max() waits without end.
int PollTimeout(Clock::time_point deadline, bool sliced) {
    if (deadline == Clock::time_point::max()) return sliced ? static_cast<int>(kFlagSlice.count()) : -1;
    // Rounding up keeps a wait from ending early and spinning: 0.3 ms left gives 1, not 0. The
    // clamp keeps a far deadline within int and a past one at 0.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (sliced) left = std::min(left, kFlagSlice);
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 24 * 3600 * 1000));
}

}  // namespace

WaitEnd WaitForFd(int fd, short events, Clock::time_point deadline, const TransferControl& control,
                  short* revents) {
    const int cancelFd = control.CancelFd();
    const bool sliced = control.cancel != nullptr && cancelFd < 0;
    for (;;) {
        if (control.Cancelled()) return WaitEnd::Cancelled;
        pollfd entries[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
        const int n = ::poll(entries, cancelFd >= 0 ? 2 : 1, PollTimeout(deadline, sliced));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return WaitEnd::Failed;
        // A cancel outranks readiness, so a device ready at the moment of a cancel still ends
        // Cancelled.
        if (entries[1].revents != 0 || control.Cancelled()) return WaitEnd::Cancelled;
        if (entries[0].revents != 0) {
            if (revents != nullptr) *revents = entries[0].revents;
            return WaitEnd::Ready;
        }
        if (Clock::now() >= deadline) return WaitEnd::TimedOut;
    }
}

bool SleepUnlessCancelled(Clock::time_point deadline, const TransferControl& control) {
    const int cancelFd = control.CancelFd();
    const bool sliced = control.cancel != nullptr && cancelFd < 0;
    while (!control.Cancelled()) {
        if (Clock::now() >= deadline) return false;
        pollfd entry{cancelFd, POLLIN, 0};
        // With no cancel descriptor, poll watches zero entries and serves as a plain sleep. A
        // failure other than EINTR ends the sleep early, answered by the flag.
        const int n = ::poll(&entry, cancelFd >= 0 ? 1 : 0, PollTimeout(deadline, sliced));
        if (n < 0 && errno != EINTR) return control.Cancelled();
    }
    return true;
}

}  // namespace kelvad
