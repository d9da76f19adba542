#pragma once

namespace kelvad {

// How long a CUPS client call may wait on the scheduler; tests shorten them.
struct CupsTimeouts {
    int connectMs = 3000;  // until the scheduler accepts the connection
    // For every request on one connection together, counted from its opening:
    // a scheduler that answers a byte at a time cannot stretch it.
    int replyMs = 30000;
};

}  // namespace kelvad
