#include "link/print_queue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "link/cups_connection.h"

namespace kelvad {

namespace {

constexpr const char* kJobTitle = "Raw String";

// Twice libcups' own buffer: few calls, and a scheduler that takes data
// slowly still shows progress well within its deadline.
constexpr std::size_t kCupsWriteStep = 64 * 1024;

// The scheduler refuses these characters in queue names; refusing them here
// keeps a name from reaching into another part of the request URI.
bool IsPlausibleQueueName(std::string_view name) {
    if (name.empty() || name.size() > 127) return false;
    for (unsigned char c : name) {
        if (c <= ' ' || c == 0x7F || std::strchr("/\\?#'\"", c)) return false;
    }
    return true;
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

Outcome Fail(const char* id, std::string detail) {
    return Outcome::Failure(Notice::Error(id, std::move(detail)));
}

}  // namespace

Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify) {
    return WritePrintQueue(queueName, bytes, notify, CupsTimeouts{});
}

Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify, const CupsTimeouts& timeouts) {
    SendSource source(bytes);
    source.Open();
    return WritePrintQueue(queueName, source, notify, TransferControl{}, timeouts);
}

// `notify` is accepted for the common transport signature: this link reports
// failures only, never a success box.
Outcome WritePrintQueue(const std::string& queueName, SendSource& source, bool, const TransferControl& control,
                        const CupsTimeouts& timeouts) {
    if (!IsPlausibleQueueName(queueName)) return Fail("PO_GSTR_OPEN_PRINTER_FAIL", {});
    if (control.Cancelled()) return Outcome::Failure(CancelledNotice());
    // A connection per send: nothing stays open between two commands.
    auto scheduler = std::make_unique<CupsConnection>(timeouts);
    if (!scheduler->ok() || !QueueExists(scheduler->get(), queueName))
        return Fail("PO_GSTR_OPEN_PRINTER_FAIL", scheduler->FailureText());
    if (control.Cancelled()) return Outcome::Failure(CancelledNotice());

    // Creating the job starts the document: a queue that is there but refuses
    // jobs (or the raw format) fails at this step, not at the opening.
    const char* name = queueName.c_str();
    http_t* http = scheduler->get();
    int job = cupsCreateJob(http, name, kJobTitle, 0, nullptr);
    if (job == 0) return Fail("PO_GSTR_START_DOC_FAIL", scheduler->FailureText());

    // A job that failed half-way must not stay in the queue half-filled. The
    // failed connection may be mid-request, so the cancel goes on a new one.
    auto cancelJob = [&](Outcome outcome) {
        scheduler.reset();
        CupsConnection canceller(timeouts);
        if (canceller.ok()) cupsCancelJob2(canceller.get(), name, job, 0);
        return outcome;
    };
    auto failJob = [&](const char* id) { return cancelJob(Fail(id, scheduler->FailureText())); };
    // The format tells the scheduler to pass the bytes through untouched.
    if (cupsStartDocument(http, name, job, kJobTitle, CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        return failJob("PO_GSTR_START_DOC_FAIL");
    const std::uint64_t total = source.Total();
    std::uint64_t written = 0;
    for (;;) {
        ByteView chunk;
        const SendSource::Step step = source.Next(chunk, control);
        if (step == SendSource::Step::End) break;
        if (step == SendSource::Step::Failed) return cancelJob(Outcome::Failure(source.Failure()));
        if (step == SendSource::Step::Cancelled || control.Cancelled())
            return cancelJob(Outcome::Failure(CancelledNotice()));
        // libcups writes the whole step or fails; steps keep the cancel flag
        // looked at, and the deadline moved, while a large job streams.
        for (std::size_t at = 0; at < chunk.size(); at += kCupsWriteStep) {
            if (control.Cancelled()) return cancelJob(Outcome::Failure(CancelledNotice()));
            const std::size_t size = std::min(kCupsWriteStep, chunk.size() - at);
            if (cupsWriteRequestData(http, reinterpret_cast<const char*>(chunk.data() + at), size) !=
                HTTP_STATUS_CONTINUE)
                return failJob("PO_GSTR_WRITE_PRINTER_FAIL");
            // The scheduler taking data is progress: a large image to a slow
            // queue is bounded from the last chunk taken, not from the opening.
            scheduler->Progressed();
            written += size;
            control.Report(written, total);
        }
    }
    // The last moment a cancel can still keep the job from printing.
    if (control.Cancelled()) return cancelJob(Outcome::Failure(CancelledNotice()));
    if (cupsFinishDocument(http, name) > IPP_STATUS_OK_CONFLICTING) return failJob("PO_GSTR_END_DOC_FAIL");
    return Outcome::Success();
}

}  // namespace kelvad
