#pragma once
// The virtual printer's side of the network search: which datagrams ask, and
// the reply it sends with its stored MAC address, IP, mask and gateway.

#include <optional>

#include "common/bytes.h"
#include "sim/printer_state.h"

namespace kelvad::sim {

bool IsSearchRequest(ByteView datagram);
// "KVFOUND", the MAC, the IP, the mask and the gateway; nothing when the
// stored values are not addresses.
std::optional<PrinterCommand> SearchAnswer(const PrinterState& state);

}  // namespace kelvad::sim
