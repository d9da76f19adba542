#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "link/printer_link.h"

namespace kelvad {

// What a serial write may take beyond the line time of its bytes: a printer
// that holds the line (flow control, paper out) this long is given up on.
inline constexpr std::chrono::milliseconds kSerialWriteMargin{10'000};

// How long writing `byteCount` bytes may take with `config`: the time the line
// needs for them (start bit, data bits, parity bit, stop bits each) plus `margin`.
std::chrono::milliseconds SerialWriteTimeout(const SerialPortConfig& config, std::size_t byteCount,
                                             std::chrono::milliseconds margin = kSerialWriteMargin);

// Opens PortDeviceName(portName) exclusively, applies `config`, writes every
// byte, waits for them to leave, closes. Failures: "Open com fail", "You need
// Configure com port first", "Configure com port fail", "Set fail" (also when
// the port has not taken every byte within SerialWriteTimeout, detail "timed
// out"); success with notify: "Set success".
Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, ByteView bytes,
                        bool notify);

// The same with another margin (tests use a short one).
Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, ByteView bytes,
                        bool notify, std::chrono::milliseconds margin);

}  // namespace kelvad
