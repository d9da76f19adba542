#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "link/cups_timeouts.h"

namespace kelvad {

// One raw CUPS job titled "Raw String" per call. Never a success box.
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify);
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify, const CupsTimeouts& timeouts);

}  // namespace kelvad
