#include "discovery/printer_search.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "discovery/discovery_listener.h"
#include "discovery/udp_datagram.h"

namespace kelvad {
namespace {

constexpr std::chrono::milliseconds kCancelCheckStep{50};

// What makes two replies the same printer: where it answered from, and its MAC.
using PrinterKey = std::pair<std::string, MacBytes>;

// The replies of one search, repeats folded, bounded; fed on the listener's
// thread and read once the listener has stopped.
class FoundPrinters {
public:
    void Add(const std::vector<DiscoveredPrinter>& printers) {
        std::lock_guard lock(mutex_);
        for (const DiscoveredPrinter& printer : printers) {
            if (printers_.size() >= kFoundPrinterLimit) return;
            if (seen_.emplace(std::string(printer.Ip()), printer.MacAddress()).second) printers_.push_back(printer);
        }
    }
    void Fail(const Notice& failure) {
        std::lock_guard lock(mutex_);
        failure_ = failure;
    }
    std::optional<Notice> Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }
    std::vector<DiscoveredPrinter> Take() {
        std::lock_guard lock(mutex_);
        return std::move(printers_);
    }

private:
    std::mutex mutex_;
    std::set<PrinterKey> seen_;
    std::vector<DiscoveredPrinter> printers_;
    std::optional<Notice> failure_;
};

}  // namespace

Result<std::vector<DiscoveredPrinter>> SearchPrinters(const DiscoverySettings& settings,
                                                      const std::string& localAddress, std::chrono::milliseconds wait,
                                                      const CancelFlag* cancel,
                                                      const DiscoveryListener::PollFunction& poll) {
    FoundPrinters found;
    DiscoveryListener listener(settings, poll);
    listener.SetReceiver([&](std::vector<DiscoveredPrinter> printers) { found.Add(printers); },
                         [&](const Notice& failure) { found.Fail(failure); });
    // Listening first, so no early reply is lost.
    if (Outcome started = listener.Start(); !started.ok()) return *started.notice();

    std::string reason;
    if (!SendUdpDatagram(localAddress, settings.destinationAddress, settings.destinationPort,
                         std::string(kSearchRequestText), settings.sourcePort, settings.diagnostics, reason)) {
        return Notice::Error("PO_GSTR_SEARCH_SEND_ERR", reason);
    }
    // In short steps, so Ctrl-C need not wait out a long --timeout.
    const auto end = std::chrono::steady_clock::now() + wait;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        if (cancel && cancel->Cancelled()) break;
        if (found.Failure()) break;  // nothing more can arrive
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kCancelCheckStep));
    }
    listener.Stop();
    if (cancel && cancel->Cancelled()) return CancelledNotice();
    // A one-shot search is not restarted: the wait it was given has passed
    // in part, and a list of those that answered before would look complete.
    if (auto failure = found.Failure()) return *failure;
    return found.Take();
}

const DiscoveredPrinter* FindPrinter(const std::vector<DiscoveredPrinter>& printers, const std::string& ipOrMac) {
    const auto mac = ParseMacText(ipOrMac);
    for (const DiscoveredPrinter& printer : printers) {
        if (printer.Ip() == ipOrMac) return &printer;
        if (mac && printer.MacAddress() == *mac) return &printer;
    }
    return nullptr;
}

}  // namespace kelvad
