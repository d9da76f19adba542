#pragma once

namespace kelvad {

// How long a CUPS client call may wait on the scheduler; tests shorten them.
struct CupsTimeouts {
    int connectMs = 3000;  // until the scheduler accepts the connection
    int replyMs = 30000;   // for the scheduler's answer to one request
};

}  // namespace kelvad
