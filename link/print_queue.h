#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"

namespace kelvad {

// One raw CUPS job titled "Raw String" per call. Never a success box.
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify);

}  // namespace kelvad
