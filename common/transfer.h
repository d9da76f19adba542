#pragma once
// Progress and cancel of a long transfer: the core reports how far it got and
// looks at the flag between writes; a front end (a progress dialog, Ctrl-C on
// the command line) shows the one and sets the other.

#include <atomic>
#include <cstdint>
#include <functional>

#include "common/notice.h"

namespace kelvad {

// Set from any thread, or from a signal handler (a lock-free atomic store);
// read by the work between writes and while it waits for the device.
class CancelFlag {
public:
    void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const noexcept { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// Bytes handed to the printer so far, of `total` (0 when the total is not
// known, as for a pipe). Called on the thread that does the work.
using ProgressFn = std::function<void(std::uint64_t sent, std::uint64_t total)>;

// What a long operation is given by whoever started it; both parts may be empty.
struct TransferControl {
    ProgressFn progress;
    const CancelFlag* cancel = nullptr;

    void Report(std::uint64_t sent, std::uint64_t total) const {
        if (progress) progress(sent, total);
    }
    bool Cancelled() const { return cancel != nullptr && cancel->Cancelled(); }
};

// What a cancelled transfer reports: "Cancelled", with the caption "ERROR". A
// cancelled transfer never reports success.
inline constexpr const char* kCancelledMessageId = "PO_GSTR_CANCELLED";
inline Notice CancelledNotice() {
    return Notice::Error(kCancelledMessageId);
}
inline bool IsCancelled(const Outcome& outcome) {
    return !outcome.ok && outcome.notice && outcome.notice->messageId == kCancelledMessageId;
}

}  // namespace kelvad
