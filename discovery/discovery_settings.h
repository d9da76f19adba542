#pragma once
// Where the search request goes and where replies come in. The defaults are
// the printers' own; tests point them at loopback or run in their own network
// namespaces.

#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"
#include "discovery/discovery_protocol.h"

namespace kelvad {

struct DiscoverySettings {
    std::string destinationAddress = kSearchBroadcastAddress;
    std::uint16_t destinationPort = kSearchRequestPort;
    std::uint16_t sourcePort = kSearchSourcePort;  // 0: any free port
    std::string replyAddress = "0.0.0.0";          // where the listener binds; any local address by default
    std::uint16_t replyPort = kSearchReplyPort;    // 0: any free port (tests read the bound one)
    std::uint16_t printerPort = 9100;              // a found printer's raw TCP port
    bool diagnostics = false;                      // the network code's lines on standard error (--verbose)
};

// The environment variables that override the defaults, so the programs can
// be pointed elsewhere without a rebuild:
//   KELVAD_DISCOVERY_DESTINATION  A.B.C.D[:PORT]  where the request goes
//   KELVAD_DISCOVERY_SOURCE_PORT  N               the request's source port
//   KELVAD_DISCOVERY_REPLY        [A.B.C.D:]PORT  where replies are received
//   KELVAD_DISCOVERY_PRINTER_PORT N               a found printer's raw TCP port
inline constexpr const char* kDiscoveryDestinationVariable = "KELVAD_DISCOVERY_DESTINATION";
inline constexpr const char* kDiscoverySourcePortVariable = "KELVAD_DISCOVERY_SOURCE_PORT";
inline constexpr const char* kDiscoveryReplyVariable = "KELVAD_DISCOVERY_REPLY";
inline constexpr const char* kDiscoveryPrinterPortVariable = "KELVAD_DISCOVERY_PRINTER_PORT";

// The defaults with what the variables say, read through `lookup`
// (std::getenv in the programs). A value that cannot be read is refused with a
// literal message naming the variable.
Result<DiscoverySettings> ReadDiscoveryEnvironment(const std::function<const char*(const char*)>& lookup);

}  // namespace kelvad
