#include "discovery/printer_search.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "discovery/discovery_listener.h"
#include "discovery/udp_datagram.h"

namespace kelvad {
namespace {

constexpr std::chrono::milliseconds kCancelCheckStep{50};

}  // namespace

Result<std::vector<DiscoveredPrinter>> SearchPrinters(const DiscoverySettings& settings,
                                                      const std::string& localAddress, std::chrono::milliseconds wait,
                                                      const CancelFlag* cancel) {
    std::mutex mutex;
    std::vector<DiscoveredPrinter> found;
    DiscoveryListener listener(settings);
    listener.SetReceiver([&](std::vector<DiscoveredPrinter> printers) {
        std::lock_guard lock(mutex);
        found.insert(found.end(), printers.begin(), printers.end());
    });
    // Listening first, so no early reply is lost.
    if (Outcome started = listener.Start(); !started.ok) return *started.notice;

    std::string reason;
    if (!SendUdpDatagram(localAddress, settings.destinationAddress, settings.destinationPort,
                         std::string(kSearchRequestText), settings.sourcePort, settings.diagnostics, reason)) {
        return Notice::Error("PO_GSTR_SEARCH_SEND_ERR", reason);
    }
    // In short steps, so Ctrl-C need not wait out a long --timeout.
    const auto end = std::chrono::steady_clock::now() + wait;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        if (cancel && cancel->Cancelled()) break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, kCancelCheckStep));
    }
    listener.Stop();
    if (cancel && cancel->Cancelled()) return CancelledNotice();
    std::lock_guard lock(mutex);
    return found;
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
