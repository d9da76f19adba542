#pragma once
// The one wait of the links: a descriptor becoming ready, a deadline, or the
// operator's cancel, whichever comes first. The cancel flag's own descriptor
// is polled beside the device's, so a cancel ends the wait at once.

#include <poll.h>

#include <chrono>

#include "common/transfer.h"

namespace kelvad {

enum class WaitEnd { Ready, TimedOut, Cancelled, Failed };

// Waits until `fd` shows one of `events` (or an error or hang-up, which are
// Ready too: the next call on `fd` says which) or `deadline` passes. Interrupting
// signals neither shorten nor lengthen the wait. `revents` (may be null) gets
// what `fd` showed. Failed carries errno. A deadline of time_point::max()
// waits without end (for the device or the cancel).
WaitEnd WaitForFd(int fd, short events, std::chrono::steady_clock::time_point deadline,
                  const TransferControl& control, short* revents = nullptr);

// Sleeps until `deadline` or the cancel, whichever comes first; true when cancelled.
bool SleepUnlessCancelled(std::chrono::steady_clock::time_point deadline, const TransferControl& control);

}  // namespace kelvad
