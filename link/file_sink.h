#pragma once
// The file link of scripts and tests: the bytes are appended to a file, or
// handed to the program reading a named pipe.

#include <string>

#include "common/notice.h"
#include "common/transfer.h"
#include "link/send_source.h"

namespace kelvad {

struct FileTarget {
    std::string path;
    // How long a named pipe may go without a reader, or its reader without
    // taking a byte, before the send gives up.
    int stallTimeoutMs = 30000;
};

// Appends everything `source` yields to target.path (created when missing).
// "Set fail" with "PATH: reason" as detail when the file cannot be opened or
// written (a pipe whose reader went away: "Broken pipe"), "Cancelled".
Outcome AppendToFile(const FileTarget& target, SendSource& source, const TransferControl& control);

}  // namespace kelvad
