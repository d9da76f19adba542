#pragma once
// One search from start to end, for the command line: listen, broadcast the
// request, collect the replies for a while.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/transfer.h"
#include "discovery/discovery_listener.h"
#include "discovery/discovery_protocol.h"
#include "discovery/discovery_settings.h"

namespace kelvad {

// The Search Printer page's table size: no more printers are kept than it lists.
inline constexpr std::size_t kFoundPrinterLimit = 1024;

// The printers that answer within `wait` of the request, in the order of their
// first reply. Repeats from the same source address with the same MAC are one
// printer (the first reply's row), and at most kFoundPrinterLimit are kept,
// so a flood of replies costs neither memory nor time past `wait`. The
// request leaves from `localAddress` (empty: any). Fails when the reply port
// cannot be bound, the request cannot be sent, or receiving fails meanwhile.
// A `cancel` (Ctrl-C) ends the wait at once with "Cancelled".
Result<std::vector<DiscoveredPrinter>> SearchPrinters(const DiscoverySettings& settings,
                                                      const std::string& localAddress, std::chrono::milliseconds wait,
                                                      const CancelFlag* cancel = nullptr,
                                                      const DiscoveryListener::PollFunction& poll = {});

// The printer a search found under this IP address or MAC address (either
// MAC form); the first one when it answered more than once.
const DiscoveredPrinter* FindPrinter(const std::vector<DiscoveredPrinter>& printers, const std::string& ipOrMac);

}  // namespace kelvad
