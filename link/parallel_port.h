#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/transport.h"

namespace kelvad {

// How long a parallel write may wait for the printer when the machine settings
// hold no usable TransmissionRetryTimeout.
inline constexpr std::chrono::seconds kDefaultParallelWriteTimeout{90};

// The write time-out that the stored TransmissionRetryTimeout text gives: its
// leading decimal number of seconds (at most 999999); the default when the text
// is empty, does not start with a digit or is 0.
std::chrono::seconds ParallelWriteTimeout(const std::string& storedText);

// Opens PortDeviceName(portName): "Open lpt fail" (also for a path that is not
// a device or a named pipe). The printer may take nothing for at most the
// stored transmission retry time-out at a time ("Set fail", detail "timed
// out"). Delivery: the parallel printer driver returns from a write only once
// the printer latched those bytes, so a complete write is delivery; a named
// pipe standing in for the printer is delivered once its reader read all.
Result<std::unique_ptr<Transport>> OpenParallelTransport(const std::string& portName);

// Everything in `bytes` as one send; "Set success" with notify.
Outcome WriteParallelPort(const std::string& portName, ByteView bytes, bool notify);

}  // namespace kelvad
