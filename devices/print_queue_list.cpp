#include "devices/device_enumeration.h"
#include "link/cups_connection.h"

namespace kelvad {

namespace {

// The list waits less than a send: the window fills it in the background and
// an absent or hung scheduler only leaves it empty.
constexpr CupsTimeouts kListTimeouts{3000, 10000};

}  // namespace

std::vector<std::string> ListPrintQueues() {
    return ListPrintQueues(kListTimeouts);
}

// The queues the scheduler has installed, asked with the request that
// cupsGetDests2 sends (CUPS-Get-Printers), on a connection of our own so that
// the wait is bounded. cupsGetDests2 itself also browses DNS-SD for network
// printers that have no queue (no raw job could be created on them), and its
// shared connection waits forever on a scheduler that accepts but never answers.
std::vector<std::string> ListPrintQueues(const CupsTimeouts& timeouts) {
    std::vector<std::string> queues;
    CupsConnection scheduler(timeouts);
    if (!scheduler.ok()) return queues;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* response = cupsDoRequest(scheduler.get(), request, "/");
    for (ipp_attribute_t* attribute = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); attribute;
         attribute = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
        if (const char* name = ippGetString(attribute, 0, nullptr)) queues.emplace_back(name);
    }
    ippDelete(response);
    return queues;
}

}  // namespace kelvad
