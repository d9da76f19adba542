#pragma once
// One search from start to end, for the command line: listen, broadcast the
// request, collect the replies for a while.

#include <chrono>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/transfer.h"
#include "discovery/discovery_protocol.h"
#include "discovery/discovery_settings.h"

namespace kelvad {

// Every reply that arrives within `wait` of the request, in arrival order
// (a printer that answers twice is there twice). The request leaves from
// `localAddress` (empty: any). Fails when the reply port cannot be bound or
// the request cannot be sent. A `cancel` (Ctrl-C) ends the wait at once with
// "Cancelled".
Result<std::vector<DiscoveredPrinter>> SearchPrinters(const DiscoverySettings& settings,
                                                      const std::string& localAddress, std::chrono::milliseconds wait,
                                                      const CancelFlag* cancel = nullptr);

// The printer a search found under this IP address or MAC address (either
// MAC form); the first one when it answered more than once.
const DiscoveredPrinter* FindPrinter(const std::vector<DiscoveredPrinter>& printers, const std::string& ipOrMac);

}  // namespace kelvad
