#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/printer_link.h"
#include "common/result.h"
#include "link/send_source.h"

namespace kelvad {

class Transport;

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

// Opens PortDeviceName(portName) exclusively and applies `config`: "Open com
// fail", "You need Configure com port first", "Configure com port fail".
// Delivery is confirmed when the bytes have left the port (its queue empty,
// then tcdrain for the UART's own FIFO); the port may take nothing for at
// most SerialStallTimeout at a time. Failures: "Set fail" (detail "timed out"
// when it stalled), "Cancelled"; queued bytes of a failed or cancelled send
// are discarded, so closing never waits on them.
Result<std::unique_ptr<Transport>> OpenSerialTransport(const std::string& portName,
                                                       const std::optional<SerialPortConfig>& config,
                                                       std::chrono::milliseconds margin = kSerialWriteMargin);

// Everything in `bytes` to the serial port, as one send: "Set success" with
// notify once every byte left the port.
Outcome WriteSerialPort(const std::string& portName, const std::optional<SerialPortConfig>& config, ByteView bytes,
                        bool notify, std::chrono::milliseconds margin = kSerialWriteMargin);

}  // namespace kelvad
