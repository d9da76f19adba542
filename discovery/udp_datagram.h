#pragma once
// The one-shot sender of the search request.

#include <cstdint>
#include <string>

namespace kelvad {

// Sends one datagram holding `text` and its terminating zero from
// localAddress:sourcePort to destinationAddress:destinationPort, with
// broadcast permitted. An empty localAddress sends from any local address;
// binding a local address picks the interface a broadcast leaves by. true when
// the datagram was handed to the network stack and the socket closed cleanly;
// on failure `reason` says why. Returns at once: replies are the listener's.
// The diagnostic lines go to standard error only with `diagnostics`.
bool SendUdpDatagram(const std::string& localAddress, const std::string& destinationAddress,
                     std::uint16_t destinationPort, const std::string& text, std::uint16_t sourcePort, bool diagnostics,
                     std::string& reason);

}  // namespace kelvad
