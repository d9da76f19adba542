#pragma once
// The TCP command channel to a printer's raw port. Delivery is confirmed: a
// send succeeds once the printer's side acknowledged every byte and then
// ended the connection in order (or stayed quiet for the receive time-out);
// a reset, an early close or a stall at any point fails with how much the
// printer took.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/printer_link.h"
#include "link/transport.h"

namespace kelvad {

inline constexpr std::int32_t kTcpChunkInlineSize = 1024;

// One element of a send: the bytes at `data` when it is not null, else the
// first `length` inline bytes.
struct TcpChunk {
    std::int32_t length = 0;
    const std::uint8_t* data = nullptr;
    std::uint8_t inlineBytes[kTcpChunkInlineSize] = {};
};

// The Ethernet transport: a connection to address:settings.port.
class TcpTransport final : public Transport {
public:
    // Connects within settings.connectTimeoutMs. "Set fail" with the system's
    // reason ("Connection refused", "Connection timed out", "No route to host")
    // or a refused address (not dotted IPv4, 0.0.0.0) before any connection.
    static Result<std::unique_ptr<TcpTransport>> Connect(const std::string& address, const TcpSettings& settings,
                                                         const TransferControl& control);
    ~TcpTransport() override;

    Outcome Write(SendSource& source, const TransferControl& control) override;
    // Shuts the sending side, then waits until the printer acknowledged every
    // byte and closed (replies are read and dropped), or stayed quiet for
    // settings.receiveTimeoutMs after that. A printer on its raw port closes
    // as soon as it read our end; one that keeps the connection open is given
    // the receive time-out, the wait the reply drain always had: a shorter
    // quiet time would call a printer done that is still reading (and may yet
    // reset) what its TCP stack acknowledged.
    // A reset, a close before every byte was acknowledged, or no
    // acknowledgement for settings.sendTimeoutMs fails: "the printer reset the
    // connection after taking 4 of 4,102 bytes".
    Outcome ConfirmDelivery(const TransferControl& control) override;
    Result<ReadResult> Read(std::span<std::uint8_t> into, std::chrono::steady_clock::time_point deadline,
                            const TransferControl& control) override;
    Outcome Close() override;

    // Bytes the printer acknowledged so far.
    std::uint64_t Taken() const { return taken_; }

private:
    TcpTransport(int fd, TcpSettings settings);
    std::uint64_t AcknowledgedNow();
    std::string TakenText() const;
    Outcome Fail(const std::string& what) const;
    Outcome FailWithError(int error) const;

    int fd_ = -1;
    TcpSettings settings_;
    std::uint64_t written_ = 0;
    std::uint64_t total_ = 0;  // what the send announced (0: unknown)
    std::uint64_t taken_ = 0;
    bool sendingShut_ = false;
};

// Connects to address:settings.port, sends every chunk in order as one
// transfer and confirms delivery as TcpTransport does. true when the printer
// confirmed every byte; on failure `reason` says why. An address that is not
// dotted IPv4 fails before any connection. The diagnostic lines ("Bytes
// received: N", "Connection closed") go to standard error only when
// settings.diagnostics is set (the programs' --verbose).
bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings,
                   std::string& reason);
bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings = {});

// The Ethernet transport for bytes in memory: "Set fail" with the reason as
// detail, "Set success" with notify once the printer confirmed every byte.
Outcome SendOverEthernet(const std::string& printerIpAddress, const TcpSettings& settings, ByteView bytes, bool notify);

// "4,102": a byte count as the messages write it.
std::string GroupedCount(std::uint64_t count);

}  // namespace kelvad
