#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/send_source.h"

namespace kelvad {

// How long a USB write may go without the printer taking a byte before the
// send gives up ("Raw data send to usb printer is less than request"). The
// wait restarts with every byte taken, so a large download that keeps moving
// is never cut; tests shorten it.
struct UsbWriteLimits {
    int stallTimeoutMs = 30000;
};

// Writes to the usblp device node of the found printer (a character device, or
// a named pipe handing the bytes on; anything else fails to open). Never a
// success box. "Open usb printer fail", "Write usb printer fail", "Raw data
// send to usb printer is less than request" (the printer stopped taking data),
// "Cancelled".
Outcome WriteUsbDevice(const std::string& devicePath, SendSource& source, bool notify, const TransferControl& control,
                       const UsbWriteLimits& limits = {});

// The same for bytes in memory, without progress or cancel.
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify);
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify, const UsbWriteLimits& limits);

}  // namespace kelvad
