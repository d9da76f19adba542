#pragma once
// Progress and cancel of a long transfer: the core reports how far it got and
// looks at the flag between writes; a front end (a progress dialog, Ctrl-C on
// the command line) shows the one and sets the other.

#include <atomic>
#include <cstdint>
#include <functional>

#include "common/notice.h"

namespace kelvad {

// Set from any thread, or from a signal handler (an atomic store and a write
// to an eventfd, both async-signal-safe). Every wait of a transfer polls
// WaitFd() beside its own descriptor, so a cancel wakes it at once rather than
// at its next look at the flag.
class CancelFlag {
public:
    CancelFlag() noexcept;
    ~CancelFlag();
    CancelFlag(const CancelFlag&) = delete;
    CancelFlag& operator=(const CancelFlag&) = delete;

    void Cancel() noexcept;
    bool Cancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }
    // Readable once Cancel() was called; -1 when the system gave no eventfd,
    // in which case the waits look at the flag in short slices instead.
    int WaitFd() const noexcept { return fd_; }

private:
    std::atomic<bool> cancelled_{false};
    int fd_ = -1;
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// Bytes the printer took so far, of `total` (0 when the total is not known,
// as for a pipe): on a link that confirms delivery, what it confirmed; the
// total is reported only once the printer has every byte. Called on the
// thread that does the work.
using ProgressFn = std::function<void(std::uint64_t sent, std::uint64_t total)>;

// What a long operation is given by whoever started it; both parts may be empty.
struct TransferControl {
    ProgressFn progress;
    const CancelFlag* cancel = nullptr;

    void Report(std::uint64_t sent, std::uint64_t total) const {
        if (progress) progress(sent, total);
    }
    bool Cancelled() const { return cancel != nullptr && cancel->Cancelled(); }
    int CancelFd() const { return cancel != nullptr ? cancel->WaitFd() : -1; }
};

// What a cancelled transfer reports: "Cancelled", with the caption "ERROR". A
// cancelled transfer never reports success.
inline constexpr const char* kCancelledMessageId = "PO_GSTR_CANCELLED";
inline Notice CancelledNotice() {
    return Notice::Error(kCancelledMessageId);
}
inline bool IsCancelled(const Outcome& outcome) {
    return !outcome.ok() && outcome.notice() && outcome.notice()->messageId == kCancelledMessageId;
}

}  // namespace kelvad
