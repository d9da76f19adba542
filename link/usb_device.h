#pragma once

#include <memory>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"

namespace kelvad {

class Transport;

// How long a USB write may go without the printer taking a byte before the
// send gives up ("Raw data send to usb printer is less than request"). The
// wait restarts with every byte taken, so a large download that keeps moving
// is never cut; tests shorten it.
struct UsbWriteLimits {
    int stallTimeoutMs = 30000;
};

// Opens the usblp device node of the found printer (a character device, or a
// named pipe handing the bytes on; anything else fails: "Open usb printer
// fail"). Never a success box. "Write usb printer fail", "Raw data send to usb
// printer is less than request" (the printer stopped taking data),
// "Cancelled". Delivery: usblp returns from a non-blocking write once the
// transfer is queued and polls writable only when it completed, so the send
// waits for that; a named pipe is delivered once its reader read all.
Result<std::unique_ptr<Transport>> OpenUsbTransport(const std::string& devicePath, const UsbWriteLimits& limits);

// Everything in `bytes` as one send.
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify, const UsbWriteLimits& limits = {});

}  // namespace kelvad
