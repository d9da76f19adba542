#include "link/device_write.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace kelvad {
namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsUntil(Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<long long>(left, 60'000));
}

}  // namespace

WriteReport WriteAllBefore(int fd, ByteView bytes, Deadline deadline) {
    WriteReport report;
    // Some drivers (the parallel printer driver among them) cannot be polled:
    // poll says "ready" at once and the write still would block. Back off a
    // little then, rather than spin until the deadline.
    bool readyButRefused = false;
    while (report.written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + report.written, bytes.size() - report.written);
        if (n > 0) {
            report.written += static_cast<std::size_t>(n);
            readyButRefused = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            report.error = errno;
            return report;
        }
        int waitMs = MillisecondsUntil(deadline);
        if (waitMs == 0) {
            report.timedOut = true;
            return report;
        }
        if (readyButRefused) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(waitMs, 20)));
            readyButRefused = false;
            continue;
        }
        pollfd p{fd, POLLOUT, 0};
        int ready = ::poll(&p, 1, waitMs);
        if (ready < 0 && errno != EINTR) {
            report.error = errno;
            return report;
        }
        readyButRefused = ready > 0;
    }
    return report;
}

std::string WriteFailureDetail(const WriteReport& report, std::size_t length) {
    if (report.timedOut) return "timed out";
    std::string detail = OsReason(report.error);
    if (report.written > 0) {
        detail += " (" + std::to_string(report.written) + " of " + std::to_string(length) + " bytes written)";
    }
    return detail;
}

}  // namespace kelvad
