#include <cups/cups.h>

#include "app/device_enumeration.h"

namespace kelvad {

namespace {

// How long the list waits for the scheduler to accept a connection. libcups
// would wait 30 s on a server that does not answer; the window starts with an
// empty list instead and the operator can still use every other link.
constexpr int kConnectTimeoutMs = 3000;

bool SchedulerAnswers() {
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
}

int CollectQueue(void* userData, unsigned flags, cups_dest_t* dest) {
    auto* queues = static_cast<std::vector<std::string>*>(userData);
    // Instances are option sets of a queue, not queues of their own.
    if (!(flags & CUPS_DEST_FLAGS_REMOVED) && dest && dest->name && !dest->instance) queues->emplace_back(dest->name);
    return 1;
}

}  // namespace

std::vector<std::string> ListPrintQueues() {
    std::vector<std::string> queues;
    if (!SchedulerAnswers()) return queues;
    // Only the queues the scheduler has installed: printers merely seen on the
    // network through DNS-SD have no queue a raw job could be created on, and
    // browsing for them would put the listing on the network for a second.
    cupsEnumDests(CUPS_DEST_FLAGS_NONE, 0, nullptr, 0, CUPS_PRINTER_DISCOVERED, CollectQueue, &queues);
    return queues;
}

}  // namespace kelvad
