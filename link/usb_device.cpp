#include "link/usb_device.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "common/file_descriptor.h"
#include "common/text.h"

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

enum class Wait { Ready, TimedOut, HungUp };

// Waits until the device takes more bytes, or `deadline` passes.
Wait WaitWritable(int fd, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Wait::TimedOut;
        pollfd entry{fd, POLLOUT, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Wait::HungUp;
        if (ready == 0) return Wait::TimedOut;
        if (entry.revents & POLLOUT) return Wait::Ready;
        return Wait::HungUp;
    }
}

std::string OpenFailureDetail(int error) {
    std::string detail = OsReason(error);
    if (error == EACCES || error == EPERM) {
        detail +=
            " (the printer's device node belongs to the group lp: add the user to that group, or install "
            "60-kelvad-printer.rules into /etc/udev/rules.d and plug the printer in again)";
    }
    return detail;
}

Outcome Less() {
    return Outcome::Failure(Notice::Error("PO_GSTR_WRITE_USB_LESS"));
}
Outcome WriteFailed(int error) {
    return Outcome::Failure(Notice::Error("PO_GSTR_WRITE_USB_FAIL", OsReason(error)));
}

}  // namespace

Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify) {
    return WriteUsbDevice(devicePath, bytes, notify, UsbWriteLimits{});
}

// `notify` is accepted for the common transport signature: this link reports
// failures only, never a success box.
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool, const UsbWriteLimits& limits) {
    // Non-blocking, so a printer that stops taking data (paper out, cover
    // open) cannot hold the send forever: the stall time-out ends it instead.
    UniqueFd device(::open(devicePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (device.get() < 0) return Outcome::Failure(Notice::Error("PO_GSTR_OPEN_USB_FAIL", OpenFailureDetail(errno)));

    const auto stall = std::chrono::milliseconds(limits.stallTimeoutMs);
    std::size_t written = 0;
    auto lastProgress = Clock::now();
    while (written < bytes.size()) {
        ssize_t taken = ::write(device.get(), bytes.data() + written, bytes.size() - written);
        if (taken > 0) {
            written += static_cast<std::size_t>(taken);
            lastProgress = Clock::now();
            continue;
        }
        if (taken < 0 && errno == EINTR) continue;
        if (taken < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return WriteFailed(errno);
        // Nothing taken: wait for room, then try again. The deadline runs from
        // the last byte taken, so a device that keeps refusing cannot spin.
        Wait wait = WaitWritable(device.get(), lastProgress + stall);
        if (wait == Wait::TimedOut) return Less();
        if (wait == Wait::HungUp) return WriteFailed(ENODEV);
    }
    // usblp answers a non-blocking write before its last transfer has gone out,
    // and closing the node cancels a transfer still in flight: wait until the
    // device is writable again, which it is once that transfer completed.
    Wait drained = WaitWritable(device.get(), Clock::now() + stall);
    if (drained == Wait::TimedOut) return Less();
    if (drained == Wait::HungUp) return WriteFailed(ENODEV);
    return Outcome::Success();
}

}  // namespace kelvad
