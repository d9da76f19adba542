#pragma once

#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "link/printer_link.h"

namespace kelvad {

// Opens PortDeviceName(portName) exclusively, applies `config`, writes every
// byte, closes. Failures: "Open com fail", "You need Configure com port first",
// "Configure com port fail", "Set fail"; success with notify: "Set success".
Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config,
                        ByteView bytes, bool notify);

}  // namespace kelvad
