#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"

namespace kelvad {

// How long a USB write may go without the printer taking a byte before the
// send gives up ("Raw data send to usb printer is less than request"). The
// wait restarts with every byte taken, so a large download that keeps moving
// is never cut; tests shorten it.
struct UsbWriteLimits {
    int stallTimeoutMs = 30000;
};

// Writes to the usblp device node of the found printer. Never a success box.
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify);
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify, const UsbWriteLimits& limits);

}  // namespace kelvad
