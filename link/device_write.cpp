#include "link/device_write.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "common/text.h"
#include "link/cancellable_wait.h"

namespace kelvad {
namespace {

using Clock = std::chrono::steady_clock;

// Some drivers (the parallel printer driver among them) cannot be polled: poll
// says "ready" at once and the write still would block. They are retried at
// this pace rather than in a busy loop.
constexpr std::chrono::milliseconds kRefusedRetry{20};

// A write to a pipe whose reader went away raises SIGPIPE, which would end
// the program without a word. While this lives, the calling thread holds the
// signal back; one raised by its own write is taken off again, so the write
// reports EPIPE instead.
class SigpipeHeldBack {
public:
    SigpipeHeldBack() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeHeldBack() {
        if (!wasPending_) {
            const timespec none{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeldBack(const SigpipeHeldBack&) = delete;
    SigpipeHeldBack& operator=(const SigpipeHeldBack&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_ = false;
};

}  // namespace

WriteReport WriteFromSource(int fd, SendSource& source, const WriteRules& rules, const TransferControl& control) {
    std::optional<SigpipeHeldBack> heldBack;
    if (!rules.socket) heldBack.emplace();

    WriteReport report;
    const std::uint64_t total = source.Total();
    ByteView pending;
    auto lastProgress = Clock::now();
    bool readyButRefused = false;
    bool hungUp = false;
    auto end = [&](WriteReport::End how, int error = 0) {
        report.end = how;
        report.error = error;
        return report;
    };

    for (;;) {
        if (pending.empty()) {
            switch (source.Next(pending, control)) {
                case SendSource::Step::Bytes: break;
                case SendSource::Step::End: return end(WriteReport::End::Complete);
                case SendSource::Step::Failed: return end(WriteReport::End::SourceFailed);
                case SendSource::Step::Cancelled: return end(WriteReport::End::Cancelled);
            }
            // The device waits for nothing while a file is read: its time
            // counts from when it is offered the bytes.
            lastProgress = Clock::now();
        }
        if (control.Cancelled()) return end(WriteReport::End::Cancelled);

        const ssize_t n = rules.socket ? ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL)
                                       : ::write(fd, pending.data(), pending.size());
        if (n > 0) {
            pending = pending.subspan(static_cast<std::size_t>(n));
            report.written += static_cast<std::uint64_t>(n);
            control.Report(report.written, total);
            lastProgress = Clock::now();
            readyButRefused = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return end(WriteReport::End::Failed, errno);
        // Nothing taken. A device that said it hung up and still takes nothing is gone.
        if (hungUp) return end(WriteReport::End::Failed, ENODEV);

        const auto deadline = lastProgress + rules.stallTimeout;
        if (Clock::now() >= deadline) return end(WriteReport::End::Stalled);
        if (readyButRefused) {
            if (SleepUnlessCancelled(std::min(Clock::now() + kRefusedRetry, deadline), control)) {
                return end(WriteReport::End::Cancelled);
            }
            readyButRefused = false;
            continue;
        }
        short shown = 0;
        switch (WaitForFd(fd, POLLOUT, deadline, control, &shown)) {
            case WaitEnd::Ready:
                readyButRefused = (shown & POLLOUT) != 0;
                // The next write tells why (EPIPE, EIO); if it still takes nothing, the device is gone.
                hungUp = !readyButRefused;
                break;
            case WaitEnd::TimedOut: break;
            case WaitEnd::Cancelled: return end(WriteReport::End::Cancelled);
            case WaitEnd::Failed: return end(WriteReport::End::Failed, errno);
        }
    }
}

std::string WriteFailureDetail(const WriteReport& report, std::uint64_t total) {
    std::string detail = OsReason(report.error);
    if (report.written > 0) {
        detail += " (" + std::to_string(report.written) + (total > 0 ? " of " + std::to_string(total) : "") +
                  " bytes written)";
    }
    return detail;
}

}  // namespace kelvad
