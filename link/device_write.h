#pragma once
// Writing a command to a local port (serial or parallel) without trusting the
// driver to take it in one go, and without waiting forever for a printer that
// stopped taking data.

#include <chrono>
#include <cstddef>
#include <string>

#include "common/bytes.h"
#include "common/text.h"

namespace kelvad {

using Deadline = std::chrono::steady_clock::time_point;

struct WriteReport {
    std::size_t written = 0;
    int error = 0;  // errno of the write that failed, 0 when none failed
    bool timedOut = false;

    bool Complete(std::size_t length) const { return written == length && error == 0 && !timedOut; }
};

// Writes every byte to `fd` (opened with O_NONBLOCK), continuing partial
// writes and waiting for the device to take more, until all is written, a
// write fails or `deadline` passes.
WriteReport WriteAllBefore(int fd, ByteView bytes, Deadline deadline);

// The operator's reading of a failed write: "timed out", or the OS reason with
// how far the write got when it got anywhere.
std::string WriteFailureDetail(const WriteReport& report, std::size_t length);

}  // namespace kelvad
