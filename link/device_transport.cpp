/*
 * Writes a job to a device descriptor and measures progress by what the device has taken from its
 * queue, not by what went into it. Write streams the source and reports the bytes written less
 * those still queued; ConfirmDelivery then waits for the queue to drain. written_ carries across
 * calls. PipeQueueRequest gives FIONREAD only for a pipe; with a request of 0 the queue reads as
 * empty, so a write counts as delivered once written.
 */
#include "link/device_transport.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/text.h"
#include "link/cancellable_wait.h"

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

// There is no event for a queue getting shorter: it is looked at this often.
constexpr std::chrono::milliseconds kQueueLook{10};

WriteReport Ended(WriteReport::End end, std::uint64_t written, int error = 0) {
    WriteReport report;
    report.end = end;
    report.written = written;
    report.error = error;
    return report;
}

}  // namespace

unsigned long PipeQueueRequest(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode) ? FIONREAD : 0;
}

DeviceTransport::DeviceTransport(UniqueFd fd, std::chrono::milliseconds stallTimeout)
    : fd_(std::move(fd)), stallTimeout_(stallTimeout) {}

std::uint64_t DeviceTransport::Queued() const {
    int queued = 0;
    // A failed or negative answer reads as an empty queue, which lets the delivery wait end as
    // complete.
    if (queueRequest_ == 0 || ::ioctl(fd_.get(), queueRequest_, &queued) != 0 || queued < 0) return 0;
    return static_cast<std::uint64_t>(queued);
}

Outcome DeviceTransport::Write(SendSource& source, const TransferControl& control) {
    total_ = source.Total();
    const std::uint64_t start = written_;
    // Progress is what the device took from its queue; the total is reported
    // only once delivery is confirmed.
    const TransferControl taken{[&](std::uint64_t sent, std::uint64_t) {
                                    written_ = start + sent;
                                    // The clamp keeps the subtraction from wrapping when more is
                                    // queued than was written. With a total of 1000, 1000 written
                                    // and 200 queued, 800 is reported. Reports stop short of the
                                    // total, which only ConfirmDelivery gives.
                                    const std::uint64_t took = written_ - std::min(Queued(), written_);
                                    if (total_ == 0 || took < total_) control.Report(took, total_);
                                },
                                control.cancel};
    const WriteReport report = WriteFromSource(fd(), source, WriteRules{stallTimeout_, false}, taken);
    written_ = start + report.written;
    if (report.Complete()) return Outcome::Success();
    // Every unfinished write calls Discard before the failure is described, whatever its cause.
    Discard();
    if (report.end == WriteReport::End::Cancelled) return Outcome::Failure(CancelledNotice());
    if (report.end == WriteReport::End::SourceFailed) return Outcome::Failure(source.Failure());
    return Describe(report, &source);
}

WriteReport DeviceTransport::WaitDelivered(const TransferControl& control) {
    if (queueRequest_ == 0) return Ended(WriteReport::End::Complete, written_);
    std::uint64_t queued = Queued();
    std::uint64_t lastQueued = queued;
    auto lastProgress = Clock::now();
    while (queued > 0) {
        const auto now = Clock::now();
        // Any change of the queue length, growth too, counts as progress and restarts the stall
        // clock. A length unchanged for stallTimeout_ ends as Stalled, reporting the bytes taken
        // so far.
        if (queued != lastQueued) {
            lastQueued = queued;
            lastProgress = now;
            control.Report(written_ - std::min(queued, written_), total_);
        } else if (now - lastProgress >= stallTimeout_) {
            return Ended(WriteReport::End::Stalled, written_ - std::min(queued, written_));
        }
        // Events 0: only an error or hang-up (the reader went away) wakes it early.
        short shown = 0;
        // Waking at the next 10 ms look or at the stall deadline, whichever is earlier, lets a
        // stall be seen on time even between looks.
        switch (WaitForFd(fd(), 0, std::min(now + kQueueLook, lastProgress + stallTimeout_), control, &shown)) {
            case WaitEnd::Ready:
                if (shown & (POLLERR | POLLHUP)) {
                    return Ended(WriteReport::End::Failed, written_ - std::min(queued, written_), EPIPE);
                }
                break;
            case WaitEnd::TimedOut: break;
            case WaitEnd::Cancelled: return Ended(WriteReport::End::Cancelled, written_);
            case WaitEnd::Failed: return Ended(WriteReport::End::Failed, written_, errno);
        }
        queued = Queued();
    }
    return Ended(WriteReport::End::Complete, written_);
}

Outcome DeviceTransport::ConfirmDelivery(const TransferControl& control) {
    const WriteReport report = WaitDelivered(control);
    if (!report.Complete()) {
        Discard();
        if (report.end == WriteReport::End::Cancelled) return Outcome::Failure(CancelledNotice());
        return Describe(report, nullptr);
    }
    // With an unknown total of 0, the written count stands in as the total, so the last report
    // reads as complete.
    control.Report(written_, total_ > 0 ? total_ : written_);
    return Outcome::Success();
}

Result<ReadResult> DeviceTransport::Read(std::span<std::uint8_t> into, Clock::time_point deadline,
                                         const TransferControl& control) {
    for (;;) {
        const ssize_t n = ::read(fd(), into.data(), into.size());
        if (n > 0) return ReadResult{static_cast<std::size_t>(n), false};
        if (n == 0) return ReadResult{0, true};
        if (errno == EINTR) continue;
        // The descriptor is read before any wait, so data already buffered comes back at once.
        // Reaching the deadline gives a default ReadResult rather than an error, and the caller
        // decides what that means.
        if (errno != EAGAIN && errno != EWOULDBLOCK) return Notice::Error(FailureMessageId(), OsReason(errno));
        switch (WaitForFd(fd(), POLLIN, deadline, control)) {
            case WaitEnd::Ready: continue;
            case WaitEnd::TimedOut: return ReadResult{};
            case WaitEnd::Cancelled: return CancelledNotice();
            case WaitEnd::Failed: return Notice::Error(FailureMessageId(), OsReason(errno));
        }
    }
}

Outcome DeviceTransport::Close() {
    if (const int error = fd_.close(); error != 0) return Outcome::Failure(Notice::Error(FailureMessageId(), OsReason(error)));
    return Outcome::Success();
}

}  // namespace kelvad
