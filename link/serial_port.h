#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/printer_link.h"
#include "link/send_source.h"

namespace kelvad {

// What a serial write may take beyond the line time of its bytes: a printer
// that holds the line (flow control, paper out) this long is given up on.
inline constexpr std::chrono::milliseconds kSerialWriteMargin{10'000};
// The bytes the kernel queues for a serial port: the most that can be waiting
// on the line when the port takes nothing more.
inline constexpr std::size_t kSerialKernelBuffer = 4096;

// How long writing `byteCount` bytes may take with `config`: the time the line
// needs for them (start bit, data bits, parity bit, stop bits each) plus `margin`.
std::chrono::milliseconds SerialWriteTimeout(const SerialPortConfig& config, std::size_t byteCount,
                                             std::chrono::milliseconds margin = kSerialWriteMargin);

// How long a serial port may take nothing before the send gives up: the line
// time of a full kernel buffer plus `margin`. Counted from the last progress,
// so a long download at a low speed is never cut off.
std::chrono::milliseconds SerialStallTimeout(const SerialPortConfig& config,
                                             std::chrono::milliseconds margin = kSerialWriteMargin);

// Opens PortDeviceName(portName) exclusively, applies `config`, writes every
// byte, waits for them to leave, closes (releasing the exclusive hold on
// every way out). Failures: "Open com fail", "You need Configure com port
// first", "Configure com port fail", "Set fail" (also when the port took
// nothing for SerialStallTimeout, detail "timed out"), "Cancelled"; success
// with notify: "Set success".
Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, SendSource& source,
                        bool notify, const TransferControl& control,
                        std::chrono::milliseconds margin = kSerialWriteMargin);

// The same for bytes in memory, without progress or cancel.
Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, ByteView bytes,
                        bool notify, std::chrono::milliseconds margin = kSerialWriteMargin);

}  // namespace kelvad
