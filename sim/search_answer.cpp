/*
 * Recognises search datagrams by their leading text and builds the reply from the stored settings,
 * read anew for each request.
 */
#include "sim/search_answer.h"

#include <algorithm>

#include "common/ipv4_address.h"
#include "discovery/discovery_protocol.h"

namespace kelvad::sim {

// A datagram matches when it begins with the request text; bytes after it are ignored, and a
// shorter datagram never matches.
bool IsSearchRequest(ByteView datagram) {
    return datagram.size() >= kSearchRequestText.size() &&
           std::equal(kSearchRequestText.begin(), kSearchRequestText.end(), datagram.begin());
}

std::optional<PrinterCommand> SearchAnswer(const PrinterState& state) {
    const auto mac = ParseMacText(state.Get("mac").value_or(""));
    const auto ip = ParseDottedIpv4(state.Get("ip").value_or(""));
    const auto mask = ParseDottedIpv4(state.Get("subnetMask").value_or(""));
    const auto gateway = ParseDottedIpv4(state.Get("gateway").value_or(""));
    if (!mac || !ip || !mask || !gateway) return std::nullopt;
    // The reply is the marker followed by the four parsed addresses back to back, in the order
    // MAC, IP, mask, gateway.
    PrinterCommand reply(kSearchReplyMarker.begin(), kSearchReplyMarker.end());
    for (ByteView part : {ByteView(*mac), ByteView(*ip), ByteView(*mask), ByteView(*gateway)})
        reply.insert(reply.end(), part.begin(), part.end());
    return reply;
}

}  // namespace kelvad::sim
