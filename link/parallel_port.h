#pragma once

#include <string>

#include "common/bytes.h"
#include "common/notice.h"

namespace kelvad {

// Opens PortDeviceName(portName), writes every byte within the stored
// transmission retry time-out, closes. "Open lpt fail", "Set fail", "Set success".
Outcome WriteParallelPort(const std::string& portName, ByteView bytes, bool notify);

}  // namespace kelvad
