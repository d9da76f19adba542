#include "link/cups_connection.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>

namespace kelvad {

namespace {

// libcups' own password prompt reads from the controlling terminal, which
// would stall the send thread of a windowed program. A scheduler that wants a
// password refuses the request instead, and the operator reads why.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// How often a silent wait asks whether the deadline has passed.
constexpr int kWaitSliceMs = 250;

std::string Seconds(int ms) {
    char text[32];
    if (ms % 1000 == 0) {
        std::snprintf(text, sizeof text, "%d s", ms / 1000);
    } else {
        std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    }
    return text;
}

}  // namespace

CupsConnection::CupsConnection(const CupsCalls& cups, const CupsTimeouts& timeouts)
    : cups_(cups), replyMs_(timeouts.replyMs) {
    cups_.cupsSetPasswordCB2(NoPassword, nullptr);  // per thread, like the rest of libcups' state
    http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC, cups_.cupsEncryption(), 1,
                               timeouts.connectMs, nullptr);
    if (!http_) {
        // libcups keeps no usable reason (errno and its last error are left
        // over from its clean-up); where it looked is what helps the operator.
        failure_ = std::string("no CUPS scheduler answers at ") + cups_.cupsServer();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyMs_);
    }
    cups_.httpSetTimeout(http_, std::min(replyMs_, kWaitSliceMs) / 1000.0, KeepWaiting, this);
    watchdog_ = std::thread([this] { Watch(); });
}

CupsConnection::~CupsConnection() {
    if (watchdog_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        closing_.notify_one();
        watchdog_.join();
    }
    if (http_) cups_.httpClose(http_);
}

// Called by libcups when a wait saw no byte for a slice; 0 abandons the request.
int CupsConnection::KeepWaiting(http_t*, void* self) {
    auto* connection = static_cast<CupsConnection*>(self);
    {
        std::lock_guard lock(connection->mutex_);
        if (std::chrono::steady_clock::now() < connection->deadline_) return 1;
    }
    connection->timedOut_ = true;
    return 0;
}

// A scheduler that sends a byte now and then never lets a wait see silence:
// at the deadline the socket is shut, which ends the wait on the spot. The
// descriptor stays open until libcups closes it, so no other file can take
// its number meanwhile.
void CupsConnection::Watch() {
    std::unique_lock lock(mutex_);
    // Progress moves the deadline while the watch waits: wake at the one it
    // waited for, then wait again until the one that stands now.
    for (;;) {
        const auto until = deadline_;
        if (closing_.wait_until(lock, until, [this] { return closed_; })) return;
        if (std::chrono::steady_clock::now() >= deadline_) break;
    }
    timedOut_ = true;
    ::shutdown(cups_.httpGetFd(http_), SHUT_RDWR);
}

void CupsConnection::Progressed() {
    std::lock_guard lock(mutex_);
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(replyMs_);
}

std::string CupsConnection::FailureText() const {
    if (!http_) return failure_;
    if (timedOut_) return "the CUPS scheduler did not answer within " + Seconds(replyMs_);
    const char* text = cups_.cupsLastErrorString();
    return text ? text : "";
}

}  // namespace kelvad
