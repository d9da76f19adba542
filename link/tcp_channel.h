#pragma once
// The TCP command channel to a printer's raw port.

#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/transfer.h"
#include "link/printer_link.h"
#include "link/send_source.h"

namespace kelvad {

inline constexpr std::int32_t kTcpChunkInlineSize = 1024;

// One element of a send: the bytes at `data` when it is not null, else the
// first `length` inline bytes.
struct TcpChunk {
    std::int32_t length = 0;
    const std::uint8_t* data = nullptr;
    std::uint8_t inlineBytes[kTcpChunkInlineSize] = {};
};

// Connects to address:settings.port, sends every chunk in order (continuing
// short sends), shuts the sending side and drains replies until the peer
// closes or settings.receiveTimeoutMs of silence. true when connected, every
// byte sent and the sending side shut; the replies do not change the result.
// An address that is not dotted IPv4 fails before any connection. The
// diagnostic lines go to standard error only when settings.diagnostics is set
// (the programs' --verbose).
bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings = {});

// The same; on failure `reason` says why (the system's text: "Connection
// refused", "Connection timed out", "No route to host", a refused address, or
// that the printer stopped taking data for settings.sendTimeoutMs).
bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings,
                   std::string& reason);

// The Ethernet transport: one connection for everything `source` yields, then
// the reply drain as above. "Set fail" with the reason as detail on failure,
// "Cancelled" when the flag stopped it before every byte was sent (the
// connection attempt included), "Set success" on success with notify. A cancel
// during the reply drain only ends the drain: the printer has every byte.
Outcome SendOverTcp(const std::string& address, const TcpSettings& settings, SendSource& source, bool notify,
                    const TransferControl& control);

// The same for bytes in memory, without progress or cancel.
Outcome SendOverEthernet(const std::string& printerIpAddress, const TcpSettings& settings, ByteView bytes, bool notify);

}  // namespace kelvad
