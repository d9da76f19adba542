#pragma once
// The one write loop of the links (serial, parallel, USB, TCP, file): every
// byte of a send is written to a non-blocking descriptor, however little the
// device takes at a time, until all is taken, a write fails, the device takes
// nothing for the stall time, or the operator cancels.

#include <chrono>
#include <cstdint>
#include <string>

#include "common/notice.h"
#include "common/transfer.h"
#include "link/send_source.h"

namespace kelvad {

struct WriteRules {
    // How long the device may take nothing before the send gives up; counted
    // from the last byte it took, so a slow printer that keeps taking data is
    // never cut off.
    std::chrono::milliseconds stallTimeout{30'000};
    // Sockets are written with send(MSG_NOSIGNAL).
    bool socket = false;
};

struct WriteReport {
    enum class End { Complete, Failed, Stalled, Cancelled, SourceFailed };
    End end = End::Complete;
    std::uint64_t written = 0;
    int error = 0;  // errno of the write that failed (End::Failed)

    bool Complete() const { return end == End::Complete; }
};

// Writes everything `source` yields to `fd` (opened with O_NONBLOCK),
// reporting the bytes taken so far of source.Total() after every write that
// took some, so progress reaches the total exactly once. A reader that went
// away is EPIPE, never a signal. A cancel ends every wait at once.
WriteReport WriteFromSource(int fd, SendSource& source, const WriteRules& rules, const TransferControl& control);

// The operator's reading of a failed write (End::Failed): the OS reason, with
// how far the write got when it got anywhere.
std::string WriteFailureDetail(const WriteReport& report, std::uint64_t total);

}  // namespace kelvad
