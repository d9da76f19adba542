#pragma once

#include <chrono>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/send_source.h"

namespace kelvad {

// How long a parallel write may wait for the printer when the machine settings
// hold no usable TransmissionRetryTimeout.
inline constexpr std::chrono::seconds kDefaultParallelWriteTimeout{90};

// The write time-out that the stored TransmissionRetryTimeout text gives: its
// leading decimal number of seconds (at most 999999); the default when the text
// is empty, does not start with a digit or is 0.
std::chrono::seconds ParallelWriteTimeout(const std::string& storedText);

// Opens PortDeviceName(portName), writes every byte, closes. The printer may
// take nothing for at most the stored transmission retry time-out at a time.
// "Open lpt fail" (also for a path that is not a device or a named pipe),
// "Set fail" (detail "timed out" when the printer stopped taking data),
// "Cancelled", "Set success".
Outcome WriteParallelPort(const std::string& portName, SendSource& source, bool notify, const TransferControl& control);

// The same for bytes in memory, without progress or cancel.
Outcome WriteParallelPort(const std::string& portName, ByteView bytes, bool notify);

}  // namespace kelvad
