#pragma once
// The file link of scripts and tests: the bytes are appended to a file, or
// handed to the program reading a named pipe.

#include <memory>
#include <string>

#include "common/notice.h"
#include "common/result.h"

namespace kelvad {

class Transport;
struct TransferControl;

struct FileTarget {
    std::string path;
    // How long a named pipe may go without a reader, or its reader without
    // taking a byte, before the send gives up.
    int stallTimeoutMs = 30000;
};

// Opens target.path for appending (created when missing; a named pipe waits,
// bounded and cancellable, for its reader). "Set fail" with "PATH: reason" as
// detail when the file cannot be opened or written (a pipe whose reader went
// away: "Broken pipe"), "Cancelled". Delivery: a pipe's reader has read every
// byte; a file has them once closing reported no failure.
Result<std::unique_ptr<Transport>> OpenFileTransport(const FileTarget& target, const TransferControl& control);

}  // namespace kelvad
