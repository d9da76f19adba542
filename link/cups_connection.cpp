#include "link/cups_connection.h"

#include <cerrno>
#include <cstring>

namespace kelvad {

CupsConnection::CupsConnection(const CupsTimeouts& timeouts) {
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
    if (timedOut_) return std::strerror(ETIMEDOUT);
    const char* text = cupsLastErrorString();
    return text ? text : "";
}

}  // namespace kelvad
