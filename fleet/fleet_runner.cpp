/*
 * Applies a profile's pages to many printers at once. ApplyToFleet runs ApplyToPrinter for each
 * printer on a bounded number of workers. Each printer's target first gets the fleet timeout, and
 * then each page goes out as its own send job, in order, until one fails. Results keep the
 * printers' order whatever order they finish in.
 */
#include "fleet/fleet_runner.h"

#include <algorithm>
#include <mutex>
#include <type_traits>

#include "common/bounded_workers.h"

namespace kelvad {

namespace {

int Milliseconds(std::chrono::milliseconds duration) {
    // Clamps to 1 ms through one day so the count fits an int: 0 ms gives 1, and a week gives
    // 86,400,000.
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, 24 * 3600 * 1000));
}

void SetTcpTimeouts(TcpSettings& tcp, std::chrono::milliseconds timeout) {
    tcp.connectTimeoutMs = tcp.sendTimeoutMs = tcp.receiveTimeoutMs = Milliseconds(timeout);
}

LinkTimeouts FleetLinkTimeouts(std::chrono::milliseconds timeout) {
    LinkTimeouts timeouts;
    // The serial margin takes the duration as given; the USB stall and both CUPS waits take the
    // clamped milliseconds.
    timeouts.serialMargin = timeout;
    timeouts.usb.stallTimeoutMs = Milliseconds(timeout);
    timeouts.cups.connectMs = Milliseconds(timeout);
    timeouts.cups.replyMs = Milliseconds(timeout);
    return timeouts;
}

PrinterResult NotReached(const FleetPrinter& printer) {
    PrinterResult result{printer.name, {}, std::nullopt, CancelledNotice()};
    return result;
}

}  // namespace

SendTarget WithPrinterTimeout(SendTarget target, std::chrono::milliseconds timeout) {
    // Only timeouts change: a LinkState or TcpTarget gets all three TCP timeouts, and any other
    // alternative gets its stall timeout.
    std::visit(
        [&](auto& where) {
            using Where = std::decay_t<decltype(where)>;
            if constexpr (std::is_same_v<Where, LinkState>) {
                SetTcpTimeouts(where.tcp, timeout);
            } else if constexpr (std::is_same_v<Where, TcpTarget>) {
                SetTcpTimeouts(where.settings, timeout);
            } else {
                where.stallTimeoutMs = Milliseconds(timeout);
            }
        },
        target);
    return target;
}

PrinterResult ApplyToPrinter(const FleetPrinter& printer, const std::vector<ProfilePage>& pages,
                             std::chrono::milliseconds printerTimeout, const CancelFlag* cancel) {
    PrinterResult result{printer.name, {}, std::nullopt, std::nullopt};
    const SendTarget target = WithPrinterTimeout(printer.target, printerTimeout);
    const TransferControl control{nullptr, cancel};
    for (const ProfilePage& page : pages) {
        std::vector<SendPiece> pieces;
        for (const PrinterCommand& command : page.commands) pieces.push_back(SendPiece::Bytes(command));
        const SendJob job{target, std::move(pieces), false, FleetLinkTimeouts(printerTimeout)};
        // A cancel seen between pages stops before the next page is sent, and is reported as that
        // page's failure.
        const Outcome sent = control.Cancelled() ? Outcome::Failure(CancelledNotice()) : RunSendJob(job, control);
        // The first failed page ends this printer: later pages are not sent, and pagesTaken lists
        // only the pages sent before it.
        if (!sent.ok()) {
            result.failedPage = page.name;
            result.failure = sent.failure();
            break;
        }
        result.pagesTaken.push_back(page.name);
    }
    return result;
}

std::vector<PrinterResult> ApplyToFleet(const std::vector<FleetPrinter>& printers,
                                        const std::vector<ProfilePage>& pages, const FleetOptions& options,
                                        const CancelFlag* cancel,
                                        const std::function<void(const PrinterResult&, std::size_t)>& finished) {
    std::vector<PrinterResult> results(printers.size());
    std::mutex finishedMutex;
    std::size_t finishedCount = 0;
    // The worker count is clamped to 1..kMaxFleetJobs, so 0 jobs still runs one worker.
    ForEachBounded(printers.size(), std::clamp<std::size_t>(options.jobs, 1, kMaxFleetJobs), [&](std::size_t i) {
        const bool stopped = cancel != nullptr && cancel->Cancelled();
        PrinterResult result =
            stopped ? NotReached(printers[i]) : ApplyToPrinter(printers[i], pages, options.printerTimeout, cancel);
        // The lock serializes the callback, so finished sees each count once, 1 to N, in
        // completion order rather than printer order.
        std::lock_guard lock(finishedMutex);
        results[i] = std::move(result);
        ++finishedCount;
        if (finished) finished(results[i], finishedCount);
    });
    return results;
}

}  // namespace kelvad
