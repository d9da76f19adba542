#include "link/print_queue.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "link/cups_connection.h"
#include "link/send_job.h"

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
bool QueueExists(const CupsConnection& scheduler, const std::string& name) {
    const CupsCalls& cups = scheduler.cups();
    char uri[HTTP_MAX_URI];
    cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", cups.ippPort(),
                          "/printers/%s", name.c_str());
    ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups.cupsUser());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cups.cupsDoRequest(scheduler.get(), request, "/");
    bool exists = response && cups.cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    cups.ippDelete(response);
    return exists;
}

Outcome Fail(const char* id, std::string detail) {
    return Outcome::Failure(Notice::Error(id, std::move(detail)));
}

class PrintQueueTransport final : public Transport {
public:
    PrintQueueTransport(std::string queue, std::unique_ptr<CupsConnection> scheduler, int job, CupsTimeouts timeouts)
        : cups_(scheduler->cups()), queue_(std::move(queue)), scheduler_(std::move(scheduler)), job_(job),
          timeouts_(timeouts) {}
    // Only reached without a Close() when the send was abandoned, whose own
    // failure has been reported; what closing says then has nobody to tell.
    ~PrintQueueTransport() override { static_cast<void>(PrintQueueTransport::Close()); }

    bool GivesSuccessBox() const override { return false; }
    const char* FailureMessageId() const override { return "PO_GSTR_WRITE_PRINTER_FAIL"; }

    Outcome Write(SendSource& source, const TransferControl& control) override {
        const std::uint64_t total = source.Total();
        http_t* http = scheduler_->get();
        for (;;) {
            ByteView chunk;
            const SendSource::Step step = source.Next(chunk, control);
            if (step == SendSource::Step::End) return Outcome::Success();
            if (step == SendSource::Step::Failed) return CancelJob(Outcome::Failure(source.Failure()));
            if (step == SendSource::Step::Cancelled || control.Cancelled())
                return CancelJob(Outcome::Failure(CancelledNotice()));
            // libcups writes the whole step or fails; steps keep the cancel flag
            // looked at, and the deadline moved, while a large job streams.
            for (std::size_t at = 0; at < chunk.size(); at += kCupsWriteStep) {
                if (control.Cancelled()) return CancelJob(Outcome::Failure(CancelledNotice()));
                const std::size_t size = std::min(kCupsWriteStep, chunk.size() - at);
                if (cups_.cupsWriteRequestData(http, reinterpret_cast<const char*>(chunk.data() + at), size) !=
                    HTTP_STATUS_CONTINUE)
                    return FailJob("PO_GSTR_WRITE_PRINTER_FAIL");
                // The scheduler taking data is progress: a large image to a slow
                // queue is bounded from the last chunk taken, not from the opening.
                scheduler_->Progressed();
                written_ += size;
                if (total == 0 || written_ < total) control.Report(written_, total);
            }
        }
    }

    // The scheduler accepting the whole job is as far as this link can see.
    Outcome ConfirmDelivery(const TransferControl& control) override {
        if (!scheduler_) return Outcome::Failure(Notice::Error("PO_GSTR_END_DOC_FAIL"));
        // The last moment a cancel can still keep the job from printing.
        if (control.Cancelled()) return CancelJob(Outcome::Failure(CancelledNotice()));
        if (cups_.cupsFinishDocument(scheduler_->get(), queue_.c_str()) > IPP_STATUS_OK_CONFLICTING)
            return FailJob("PO_GSTR_END_DOC_FAIL");
        finished_ = true;
        control.Report(written_, written_);
        return Outcome::Success();
    }

    Result<ReadResult> Read(std::span<std::uint8_t>, std::chrono::steady_clock::time_point,
                            const TransferControl&) override {
        return Notice::Error(FailureMessageId(), "a print queue passes no answers back");
    }

    // A job that was not finished must not stay in the queue half-filled.
    Outcome Close() override {
        if (scheduler_ && !finished_) static_cast<void>(CancelJob(Outcome::Success()));
        scheduler_.reset();
        return Outcome::Success();
    }

private:
    // The failed connection may be mid-request, so the cancel goes on a new one.
    Outcome CancelJob(Outcome outcome) {
        scheduler_.reset();
        finished_ = true;
        CupsConnection canceller(cups_, timeouts_);
        if (canceller.ok()) cups_.cupsCancelJob2(canceller.get(), queue_.c_str(), job_, 0);
        return outcome;
    }
public:
    Outcome FailStart() { return FailJob("PO_GSTR_START_DOC_FAIL"); }

private:
    Outcome FailJob(const char* id) {
        std::string why = scheduler_ ? scheduler_->FailureText() : std::string();
        return CancelJob(Fail(id, std::move(why)));
    }

    const CupsCalls& cups_;
    std::string queue_;
    std::unique_ptr<CupsConnection> scheduler_;
    int job_;
    CupsTimeouts timeouts_;
    std::uint64_t written_ = 0;
    bool finished_ = false;
};

}  // namespace

Result<std::unique_ptr<Transport>> OpenPrintQueueTransport(const std::string& queueName, const CupsTimeouts& timeouts,
                                                           const TransferControl& control) {
    if (!IsPlausibleQueueName(queueName)) return Notice::Error("PO_GSTR_OPEN_PRINTER_FAIL");
    if (control.Cancelled()) return CancelledNotice();
    const Result<CupsCalls>& cups = Cups();
    if (!cups) return Notice::Error("PO_GSTR_OPEN_PRINTER_FAIL", CupsUnavailableLine(cups.notice()));
    // A connection per send: nothing stays open between two commands.
    auto scheduler = std::make_unique<CupsConnection>(*cups, timeouts);
    if (!scheduler->ok() || !QueueExists(*scheduler, queueName))
        return Notice::Error("PO_GSTR_OPEN_PRINTER_FAIL", scheduler->FailureText());
    if (control.Cancelled()) return CancelledNotice();

    // Creating the job starts the document: a queue that is there but refuses
    // jobs (or the raw format) fails at this step, not at the opening.
    const char* name = queueName.c_str();
    http_t* http = scheduler->get();
    const int job = cups->cupsCreateJob(http, name, kJobTitle, 0, nullptr);
    if (job == 0) return Notice::Error("PO_GSTR_START_DOC_FAIL", scheduler->FailureText());
    auto transport = std::make_unique<PrintQueueTransport>(queueName, std::move(scheduler), job, timeouts);
    // The format tells the scheduler to pass the bytes through untouched.
    if (cups->cupsStartDocument(http, name, job, kJobTitle, CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        Outcome failed = transport->FailStart();
        return *failed.notice();
    }
    return std::unique_ptr<Transport>(std::move(transport));
}

Outcome WritePrintQueue(const std::string& queueName, ByteView bytes, bool notify, const CupsTimeouts& timeouts) {
    SendJob job{LinkOf(LinkKind::PrintQueue, queueName), {SendPiece::View(bytes)}, notify};
    job.timeouts.cups = timeouts;
    return RunSendJob(job);
}

}  // namespace kelvad
