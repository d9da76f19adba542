#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"

namespace kelvad {

// Writes to the usblp device node of the found printer. Never a success box.
Outcome WriteUsbDevice(const std::string& devicePath, ByteView bytes, bool notify);

}  // namespace kelvad
