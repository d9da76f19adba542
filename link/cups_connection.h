#pragma once
// A connection of our own to the CUPS scheduler, with bounds on how long it
// may wait. libcups' shared connection (the one CUPS_HTTP_DEFAULT stands for)
// waits without end on a scheduler that accepts and never answers.

#include <cups/cups.h>

#include <string>

#include "link/cups_timeouts.h"

namespace kelvad {

class CupsConnection {
public:
    // Connects to the scheduler named by CUPS_SERVER or client.conf, as every
    // CUPS client does; check ok() and, when false, FailureText().
    explicit CupsConnection(const CupsTimeouts& timeouts);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    bool ok() const { return http_ != nullptr; }
    http_t* get() const { return http_; }

    // Why the last step failed: where the scheduler was looked for when the
    // connection could not be made, the OS reason when a reply did not come in
    // time, else the scheduler's own text.
    std::string FailureText() const;

private:
    static int StopWaiting(http_t*, void* self);

    http_t* http_ = nullptr;
    std::string failure_;
    bool timedOut_ = false;
};

}  // namespace kelvad
