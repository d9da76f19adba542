#pragma once

namespace kelvad {

// How long a CUPS client call may wait on the scheduler; tests shorten them.
struct CupsTimeouts {
    int connectMs = 3000;  // until the scheduler accepts the connection
    // For every request on one connection together, counted from its opening
    // or from the last document data the scheduler took: a scheduler that
    // answers a byte at a time cannot stretch it, one that keeps taking a
    // large document does.
    int replyMs = 30000;
};

}  // namespace kelvad
