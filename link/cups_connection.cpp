#include "link/cups_connection.h"

#include <cerrno>

#include "common/text.h"

namespace kelvad {

namespace {

// libcups' own password prompt reads from the controlling terminal, which
// would stall the send thread of a windowed program. A scheduler that wants a
// password refuses the request instead, and the operator reads why.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

}  // namespace

CupsConnection::CupsConnection(const CupsTimeouts& timeouts) {
    cupsSetPasswordCB2(NoPassword, nullptr);  // per thread, like the rest of libcups' state
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeouts.connectMs, nullptr);
    if (!http_) {
        // libcups keeps no usable reason (errno and its last error are left
        // over from its clean-up); where it looked is what helps the operator.
        failure_ = std::string("no CUPS scheduler answers at ") + cupsServer();
        return;
    }
    httpSetTimeout(http_, timeouts.replyMs / 1000.0, StopWaiting, this);
}

CupsConnection::~CupsConnection() {
    if (http_) httpClose(http_);
}

// Called by libcups when a reply is overdue; 0 abandons the request.
int CupsConnection::StopWaiting(http_t*, void* self) {
    static_cast<CupsConnection*>(self)->timedOut_ = true;
    return 0;
}

std::string CupsConnection::FailureText() const {
    if (!http_) return failure_;
    if (timedOut_) return OsReason(ETIMEDOUT);
    const char* text = cupsLastErrorString();
    return text ? text : "";
}

}  // namespace kelvad
