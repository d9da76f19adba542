#include "devices/device_enumeration.h"
#include "link/cups_connection.h"

namespace kelvad {

namespace {

// The list waits less than a send: the window fills it in the background and
// an absent or hung scheduler only leaves it empty.
constexpr CupsTimeouts kListTimeouts{3000, 10000};

}  // namespace

std::vector<std::string> ListPrintQueues() {
    return FindPrintQueues(kListTimeouts).names;
}

std::vector<std::string> ListPrintQueues(const CupsTimeouts& timeouts) {
    return FindPrintQueues(timeouts).names;
}

PrintQueueList FindPrintQueues() {
    return FindPrintQueues(kListTimeouts);
}

// The queues the scheduler has installed, asked with the request that
// cupsGetDests2 sends (CUPS-Get-Printers), on a connection of our own so that
// the wait is bounded. cupsGetDests2 itself also browses DNS-SD for network
// printers that have no queue (no raw job could be created on them), and its
// shared connection waits forever on a scheduler that accepts but never answers.
PrintQueueList FindPrintQueues(const CupsTimeouts& timeouts) {
    const Result<CupsCalls>& cups = Cups();
    if (!cups) return {{}, cups.notice()};
    std::vector<std::string> queues;
    CupsConnection scheduler(*cups, timeouts);
    if (!scheduler.ok()) return queues;
    ipp_t* request = cups->ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cups->cupsUser());
    cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cups->cupsDoRequest(scheduler.get(), request, "/");
    for (ipp_attribute_t* attribute = cups->ippFindAttribute(response, "printer-name", IPP_TAG_NAME); attribute;
         attribute = cups->ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
        if (const char* name = cups->ippGetString(attribute, 0, nullptr)) queues.emplace_back(name);
    }
    cups->ippDelete(response);
    return queues;
}

}  // namespace kelvad
