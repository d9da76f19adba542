#include "link/usb_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "link/device_write.h"
#include "link/open_failure.h"

namespace kelvad {

namespace {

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

Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify, const UsbWriteLimits& limits) {
    SendSource source(bytes);
    source.Open();
    return WriteUsbDevice(devicePath, source, notify, TransferControl{}, limits);
}

// `notify` is accepted for the common transport signature: this link reports
// failures only, never a success box.
Outcome WriteUsbDevice(const std::string& devicePath, SendSource& source, bool, const TransferControl& control,
                       const UsbWriteLimits& limits) {
    // Non-blocking, so a printer that stops taking data (paper out, cover
    // open) cannot hold the send forever: the stall time-out ends it instead.
    UniqueFd device(::open(devicePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!device.valid()) {
        return Outcome::Failure(
            Notice::Error("PO_GSTR_OPEN_USB_FAIL", OpenFailureDetail(errno, DeviceLink::Usb, devicePath)));
    }
    if (auto notDevice = NotADeviceDetail(device.get(), devicePath)) {
        return Outcome::Failure(Notice::Error("PO_GSTR_OPEN_USB_FAIL", *notDevice));
    }

    const auto stall = std::chrono::milliseconds(limits.stallTimeoutMs);
    const WriteReport report = WriteFromSource(device.get(), source, WriteRules{stall, false}, control);
    switch (report.end) {
        case WriteReport::End::Complete: break;
        case WriteReport::End::Cancelled: return Outcome::Failure(CancelledNotice());
        case WriteReport::End::SourceFailed: return Outcome::Failure(source.Failure());
        case WriteReport::End::Stalled: return Less();
        case WriteReport::End::Failed: return WriteFailed(report.error);
    }
    // usblp answers a non-blocking write before its last transfer has gone out,
    // and closing the node cancels a transfer still in flight: wait until the
    // device is writable again, which it is once that transfer completed.
    switch (WaitWritable(device.get(), std::chrono::steady_clock::now() + stall, control)) {
        case WaitEnd::Ready: return Outcome::Success();
        case WaitEnd::Cancelled: return Outcome::Failure(CancelledNotice());
        case WaitEnd::Stalled: return Less();
        case WaitEnd::HungUp: return WriteFailed(ENODEV);
    }
    return Outcome::Success();
}

}  // namespace kelvad
