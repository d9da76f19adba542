#pragma once

#include <chrono>
#include <string>

#include "common/bytes.h"
#include "common/notice.h"

namespace kelvad {

// How long a parallel write may wait for the printer when the machine settings
// hold no usable TransmissionRetryTimeout.
inline constexpr std::chrono::seconds kDefaultParallelWriteTimeout{90};

// The write time-out that the stored TransmissionRetryTimeout text gives: its
// leading decimal number of seconds (at most 999999); the default when the text
// is empty, does not start with a digit or is 0.
std::chrono::seconds ParallelWriteTimeout(const std::string& storedText);

// Opens PortDeviceName(portName), writes every byte within the stored
// transmission retry time-out, closes. "Open lpt fail", "Set fail" (detail
// "timed out" when the printer did not take every byte in time), "Set success".
Outcome WriteParallelPort(const std::string& portName, ByteView bytes, bool notify);

}  // namespace kelvad
