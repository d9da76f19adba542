#include "link/tcp_channel.h"

namespace kelvad {

// Placeholder until the TCP channel lands.
bool SendTcpChunks(const std::string&, const std::vector<TcpChunk>&, const TcpSettings&) { return false; }

Outcome SendOverEthernet(const std::string&, const TcpSettings&, ByteView, bool) {
    return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL"));
}

}  // namespace kelvad
