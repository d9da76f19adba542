#include "link/print_queue.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

namespace kelvad {

namespace {

constexpr const char* kJobTitle = "Raw String";
// Bounds on the scheduler: a hung server must not hold the send forever.
constexpr int kConnectTimeoutMs = 5000;
constexpr double kReplyTimeoutSeconds = 30.0;

struct HttpRelease {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpRelease>;

int StopWaiting(http_t*, void*) {
    return 0;
}

// A fresh connection per send, to the server that CUPS_SERVER or client.conf
// names, like every other CUPS client. Nothing stays open between two sends.
Connection ConnectToScheduler() {
    Connection http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
    if (http) httpSetTimeout(http.get(), kReplyTimeoutSeconds, StopWaiting, nullptr);
    return http;
}

// The scheduler refuses these characters in queue names; refusing them here
// keeps a name from reaching into another part of the request URI.
bool IsPlausibleQueueName(std::string_view name) {
    if (name.empty() || name.size() > 127) return false;
    for (unsigned char c : name) {
        if (c <= ' ' || c == 0x7F || std::strchr("/\\?#'\"", c)) return false;
    }
    return true;
}

std::string LastCupsError() {
    const char* text = cupsLastErrorString();
    return text ? text : "";
}

// Asked before the job is created so that a queue that does not exist (or a
// server that refuses us) fails as the opening of the printer.
bool QueueExists(http_t* http, const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(http, request, "/");
    bool exists = response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    return exists;
}

// A job that failed half-way must not stay in the queue half-filled. The
// failed connection may be mid-request, so the cancel goes on a new one.
void CancelJob(const std::string& name, int job) {
    if (Connection http = ConnectToScheduler()) cupsCancelJob2(http.get(), name.c_str(), job, 0);
}

Outcome Fail(const char* id, std::string detail) {
    return Outcome::Failure(Notice::Error(id, std::move(detail)));
}

}  // namespace

// `notify` is accepted for the common transport signature: this link reports
// failures only, never a success box.
Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool) {
    if (!IsPlausibleQueueName(queueName)) return Fail("PO_GSTR_OPEN_PRINTER_FAIL", {});
    Connection http = ConnectToScheduler();
    if (!http) return Fail("PO_GSTR_OPEN_PRINTER_FAIL", std::strerror(errno));
    if (!QueueExists(http.get(), queueName)) return Fail("PO_GSTR_OPEN_PRINTER_FAIL", LastCupsError());

    // Creating the job starts the document: a queue that is there but refuses
    // jobs (or the raw format) fails at this step, not at the opening.
    const char* name = queueName.c_str();
    int job = cupsCreateJob(http.get(), name, kJobTitle, 0, nullptr);
    if (job == 0) return Fail("PO_GSTR_START_DOC_FAIL", LastCupsError());

    auto failJob = [&](const char* id) {
        std::string detail = LastCupsError();
        http.reset();
        CancelJob(queueName, job);
        return Fail(id, std::move(detail));
    };
    // The format tells the scheduler to pass the bytes through untouched.
    if (cupsStartDocument(http.get(), name, job, kJobTitle, CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return failJob("PO_GSTR_START_DOC_FAIL");
    std::size_t written = 0;
    if (!bytes.empty()) {
        if (cupsWriteRequestData(http.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size()) !=
            HTTP_STATUS_CONTINUE)
            return failJob("PO_GSTR_WRITE_PRINTER_FAIL");
        written = bytes.size();
    }
    if (cupsFinishDocument(http.get(), name) > IPP_STATUS_OK_CONFLICTING) return failJob("PO_GSTR_END_DOC_FAIL");
    if (written != bytes.size()) return Fail("PO_GSTR_WRITE_PRINTER_LESS", {});
    return Outcome::Success();
}

}  // namespace kelvad
