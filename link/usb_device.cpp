#include "link/usb_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "link/cancellable_wait.h"
#include "link/device_transport.h"
#include "link/open_failure.h"
#include "link/send_job.h"

namespace kelvad {

namespace {

class UsbTransport final : public DeviceTransport {
public:
    UsbTransport(UniqueFd fd, std::chrono::milliseconds stall) : DeviceTransport(std::move(fd), stall) {
        SetQueueRequest(PipeQueueRequest(this->fd()));
    }
    bool GivesSuccessBox() const override { return false; }
    const char* FailureMessageId() const override { return "PO_GSTR_WRITE_USB_FAIL"; }

protected:
    Outcome Describe(const WriteReport& report, const SendSource*) const override {
        if (report.end == WriteReport::End::Stalled) return Outcome::Failure(Notice::Error("PO_GSTR_WRITE_USB_LESS"));
        return Outcome::Failure(Notice::Error("PO_GSTR_WRITE_USB_FAIL", OsReason(report.error)));
    }

    WriteReport WaitDelivered(const TransferControl& control) override {
        if (QueueRequest() != 0) return DeviceTransport::WaitDelivered(control);
        // Closing the node would cancel a transfer still in flight: wait
        // until the device is writable again, which it is once that transfer
        // completed.
        WriteReport report;
        report.written = written();
        short shown = 0;
        switch (WaitForFd(fd(), POLLOUT, std::chrono::steady_clock::now() + stallTimeout(), control, &shown)) {
            case WaitEnd::Ready:
                if ((shown & POLLOUT) == 0) {
                    report.end = WriteReport::End::Failed;
                    report.error = ENODEV;
                }
                break;
            case WaitEnd::TimedOut: report.end = WriteReport::End::Stalled; break;
            case WaitEnd::Cancelled: report.end = WriteReport::End::Cancelled; break;
            case WaitEnd::Failed:
                report.end = WriteReport::End::Failed;
                report.error = errno;
                break;
        }
        return report;
    }
};

}  // namespace

Result<std::unique_ptr<Transport>> OpenUsbTransport(const std::string& devicePath, const UsbWriteLimits& limits) {
    // Non-blocking, so a printer that stops taking data (paper out, cover
    // open) cannot hold the send forever: the stall time-out ends it instead.
    // Read and write, so the printer's status answers can come back (usblp
    // reads from bidirectional printers); a node that only lets this user
    // write still takes a send. A named pipe standing in for the printer is
    // only written: as its own reader this end would never see the real
    // reader go away.
    struct stat node {};
    const bool pipe = ::stat(devicePath.c_str(), &node) == 0 && S_ISFIFO(node.st_mode);
    UniqueFd device(::open(devicePath.c_str(), (pipe ? O_WRONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!device.valid() && !pipe && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        device = UniqueFd(::open(devicePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    }
    if (!device.valid()) {
        return Notice::Error("PO_GSTR_OPEN_USB_FAIL", OpenFailureDetail(errno, DeviceLink::Usb, devicePath));
    }
    if (auto notDevice = NotADeviceDetail(device.get(), devicePath)) {
        return Notice::Error("PO_GSTR_OPEN_USB_FAIL", *notDevice);
    }
    return std::unique_ptr<Transport>(
        new UsbTransport(std::move(device), std::chrono::milliseconds(limits.stallTimeoutMs)));
}

Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify, const UsbWriteLimits& limits) {
    SendJob job{LinkOf(LinkKind::Usb, devicePath), {SendPiece::View(bytes)}, notify};
    job.timeouts.usb = limits;
    return RunSendJob(job);
}

}  // namespace kelvad
