#include "link/tcp_channel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "link/device_write.h"

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReplyBufferSize = 128;
// A printer answers a command with a few bytes; a peer that keeps talking
// beyond this is not drained any further.
constexpr std::size_t kMaxDrainBytes = 1 << 20;
// How often a wait looks at the cancel flag.
constexpr int kWaitSliceMs = 100;

enum class Ready { Yes, TimedOut, Cancelled, Error };

// Waits until `fd` shows one of `events` or `timeoutMs` pass, in slices that
// look at the cancel flag. Signals do not shorten or lengthen the wait.
Ready WaitFor(int fd, short events, int timeoutMs, const TransferControl& control) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (control.Cancelled()) return Ready::Cancelled;
        const auto left = std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, kWaitSliceMs)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Ready::Error;
        if (n > 0) return Ready::Yes;
        if (left <= kWaitSliceMs) return Ready::TimedOut;
    }
}

std::string SecondsText(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

class Diagnostics {
public:
    explicit Diagnostics(bool enabled) : enabled_(enabled) {}
    template <class... Args>
    void Line(const char* format, Args... args) const {
        if (enabled_) std::fprintf(stderr, format, args...);
    }
    void Line(const char* text) const {
        if (enabled_) std::fputs(text, stderr);
    }

private:
    bool enabled_;
};

enum class Step { Done, Failed, Cancelled, SourceFailed };

Step Fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return Step::Failed;
}

Step ConnectWithin(int fd, const sockaddr_in& peer, int timeoutMs, const TransferControl& control,
                   std::string& reason) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return Step::Done;
    if (errno != EINPROGRESS && errno != EINTR) return Fail(reason, OsReason(errno));
    switch (WaitFor(fd, POLLOUT, timeoutMs, control)) {
        case Ready::Yes: break;
        case Ready::Cancelled: return Step::Cancelled;
        case Ready::TimedOut: return Fail(reason, OsReason(ETIMEDOUT));
        case Ready::Error: return Fail(reason, OsReason(errno));
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Fail(reason, OsReason(errno));
    if (error != 0) return Fail(reason, OsReason(error));
    return Step::Done;
}

// Reads and throws away what the printer answers until it closes, stays silent
// for timeoutMs, or fails. Nothing here changes the result of the send; a
// cancel ends the wait as well, since the printer has every byte by then.
void DrainReplies(int fd, int timeoutMs, const Diagnostics& diagnostics, const TransferControl& control) {
    std::uint8_t reply[kReplyBufferSize] = {};
    std::size_t total = 0;
    while (total < kMaxDrainBytes) {
        const Ready ready = WaitFor(fd, POLLIN, timeoutMs, control);
        if (ready == Ready::Cancelled) return;
        if (ready == Ready::TimedOut) {
            diagnostics.Line("recv failed with error: %d\n", ETIMEDOUT);
            return;
        }
        if (ready == Ready::Error) {
            diagnostics.Line("recv failed with error: %d\n", errno);
            return;
        }
        ssize_t n = recv(fd, reply, sizeof reply, 0);
        if (n > 0) {
            diagnostics.Line("Bytes received: %d\n", static_cast<int>(n));
            total += static_cast<std::size_t>(n);
        } else if (n == 0) {
            diagnostics.Line("Connection closed\n");
            return;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            diagnostics.Line("recv failed with error: %d\n", errno);
            return;
        }
    }
}

// One connection: connect, everything `source` yields, shut the sending side,
// drain the replies.
Step SendOverConnection(const std::string& address, const TcpSettings& settings, SendSource& source,
                        const TransferControl& control, std::string& reason) {
    const Diagnostics diagnostics(settings.diagnostics);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(settings.port);
    if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
        return Fail(reason, "\"" + address + "\" is not an IPv4 address");
    }
    // Linux would take 0.0.0.0 as this machine; it names no printer.
    if (peer.sin_addr.s_addr == htonl(INADDR_ANY)) return Fail(reason, "0.0.0.0 is not a printer address");
    if (control.Cancelled()) return Step::Cancelled;

    UniqueFd socket_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socket_.valid()) return Fail(reason, OsReason(errno));
    const int fd = socket_.get();

    if (Step connected = ConnectWithin(fd, peer, settings.connectTimeoutMs, control, reason); connected != Step::Done)
        return connected;

    const WriteRules rules{std::chrono::milliseconds(settings.sendTimeoutMs), true};
    const WriteReport report = WriteFromSource(fd, source, rules, control);
    switch (report.end) {
        case WriteReport::End::Complete: break;
        case WriteReport::End::Cancelled: return Step::Cancelled;
        case WriteReport::End::SourceFailed: return Step::SourceFailed;
        case WriteReport::End::Stalled:
            // Not "Connection timed out", which reads like a printer that is
            // not there: the connection stands, the printer stopped reading.
            return Fail(reason, "the printer stopped taking data (nothing taken for " +
                                    SecondsText(settings.sendTimeoutMs) + ")");
        case WriteReport::End::Failed: return Fail(reason, OsReason(report.error));
    }

    if (shutdown(fd, SHUT_WR) != 0) {
        int error = errno;
        diagnostics.Line("shutdown failed with error: %d\n", error);
        return Fail(reason, OsReason(error));
    }

    DrainReplies(fd, settings.receiveTimeoutMs, diagnostics, control);
    return Step::Done;
}

}  // namespace

bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings,
                   std::string& reason) {
    for (const auto& chunk : chunks) {
        if (chunk.length < 0 || (chunk.data == nullptr && chunk.length > kTcpChunkInlineSize)) {
            reason = "invalid chunk length " + std::to_string(chunk.length);
            return false;
        }
    }
    std::vector<SendPiece> pieces;
    pieces.reserve(chunks.size());
    for (const auto& chunk : chunks) {
        const std::uint8_t* bytes = chunk.data != nullptr ? chunk.data : chunk.inlineBytes;
        pieces.push_back(SendPiece::View(ByteView(bytes, static_cast<std::size_t>(chunk.length))));
    }
    SendSource source(pieces);
    source.Open();
    return SendOverConnection(address, settings, source, TransferControl{}, reason) == Step::Done;
}

bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings) {
    std::string reason;
    return SendTcpChunks(address, chunks, settings, reason);
}

Outcome SendOverTcp(const std::string& address, const TcpSettings& settings, SendSource& source, bool notify,
                    const TransferControl& control) {
    std::string reason;
    switch (SendOverConnection(address, settings, source, control, reason)) {
        case Step::Done: break;
        case Step::Cancelled: return Outcome::Failure(CancelledNotice());
        case Step::SourceFailed: return Outcome::Failure(source.Failure());
        case Step::Failed: return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", reason));
    }
    return notify ? Outcome::Success(Notice::SetSuccess()) : Outcome::Success();
}

Outcome SendOverEthernet(const std::string& printerIpAddress, const TcpSettings& settings, ByteView bytes,
                         bool notify) {
    SendSource source(bytes);
    source.Open();
    return SendOverTcp(printerIpAddress, settings, source, notify, TransferControl{});
}

}  // namespace kelvad
