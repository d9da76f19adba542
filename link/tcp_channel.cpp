#include "link/tcp_channel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>

#include "common/file_descriptor.h"
#include "common/text.h"

namespace kelvad {

namespace {

constexpr std::size_t kReplyBufferSize = 128;
// A printer answers a command with a few bytes; a peer that keeps talking
// beyond this is not drained any further.
constexpr std::size_t kMaxDrainBytes = 1 << 20;

// Waits until `fd` shows one of `events` or `timeoutMs` pass. 1 ready, 0 timed
// out, -1 error (errno set). Signals do not shorten or lengthen the wait.
int WaitFor(int fd, short events, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0) left = 0;
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, static_cast<int>(left));
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? 1 : n;
    }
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

bool Fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

bool ConnectWithin(int fd, const sockaddr_in& peer, int timeoutMs, std::string& reason) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return Fail(reason, OsReason(errno));
    int ready = WaitFor(fd, POLLOUT, timeoutMs);
    if (ready == 0) return Fail(reason, OsReason(ETIMEDOUT));
    if (ready < 0) return Fail(reason, OsReason(errno));
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Fail(reason, OsReason(errno));
    if (error != 0) return Fail(reason, OsReason(error));
    return true;
}

// Sends every byte, however few the socket takes at a time. MSG_NOSIGNAL makes a
// peer that closed an error rather than a process-ending SIGPIPE.
bool SendAll(int fd, const std::uint8_t* bytes, std::size_t length, int stallTimeoutMs, std::string& reason) {
    while (length > 0) {
        ssize_t n = send(fd, bytes, length, MSG_NOSIGNAL);
        if (n > 0) {
            bytes += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int ready = WaitFor(fd, POLLOUT, stallTimeoutMs);
            if (ready == 0) return Fail(reason, OsReason(ETIMEDOUT));
            if (ready < 0) return Fail(reason, OsReason(errno));
            continue;
        }
        return Fail(reason, OsReason(n < 0 ? errno : EPIPE));
    }
    return true;
}

// Reads and throws away what the printer answers until it closes, stays silent
// for timeoutMs, or fails. Nothing here changes the result of the send.
void DrainReplies(int fd, int timeoutMs, const Diagnostics& diagnostics) {
    std::uint8_t reply[kReplyBufferSize] = {};
    std::size_t total = 0;
    while (total < kMaxDrainBytes) {
        int ready = WaitFor(fd, POLLIN, timeoutMs);
        if (ready == 0) {
            diagnostics.Line("recv failed with error: %d\n", ETIMEDOUT);
            return;
        }
        if (ready < 0) {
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

}  // namespace

bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings,
                   std::string& reason) {
    const Diagnostics diagnostics(settings.diagnostics);

    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(settings.port);
    if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
        return Fail(reason, "\"" + address + "\" is not an IPv4 address");
    }
    // Linux would take 0.0.0.0 as this machine; it names no printer.
    if (peer.sin_addr.s_addr == htonl(INADDR_ANY)) return Fail(reason, "0.0.0.0 is not a printer address");
    for (const auto& chunk : chunks) {
        if (chunk.length < 0 || (chunk.data == nullptr && chunk.length > kTcpChunkInlineSize)) {
            return Fail(reason, "invalid chunk length " + std::to_string(chunk.length));
        }
    }

    UniqueFd socket_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (socket_.get() < 0) return Fail(reason, OsReason(errno));
    const int fd = socket_.get();

    if (!ConnectWithin(fd, peer, settings.connectTimeoutMs, reason)) return false;

    for (const auto& chunk : chunks) {
        const std::uint8_t* bytes = chunk.data != nullptr ? chunk.data : chunk.inlineBytes;
        if (!SendAll(fd, bytes, static_cast<std::size_t>(chunk.length), settings.sendTimeoutMs, reason)) {
            return false;
        }
    }

    if (shutdown(fd, SHUT_WR) != 0) {
        int error = errno;
        diagnostics.Line("shutdown failed with error: %d\n", error);
        return Fail(reason, OsReason(error));
    }

    DrainReplies(fd, settings.receiveTimeoutMs, diagnostics);
    return true;
}

bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings) {
    std::string reason;
    return SendTcpChunks(address, chunks, settings, reason);
}

Outcome SendOverEthernet(const std::string& printerIpAddress, const TcpSettings& settings, ByteView bytes,
                         bool notify) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", "the command is too large for one send"));
    }
    std::vector<TcpChunk> chunk(1);
    chunk[0].length = static_cast<std::int32_t>(bytes.size());
    chunk[0].data = bytes.data();
    std::string reason;
    if (!SendTcpChunks(printerIpAddress, chunk, settings, reason)) {
        return Outcome::Failure(Notice::Error("PO_GSTR_SET_FAIL", reason));
    }
    return notify ? Outcome::Success(Notice::SetSuccess()) : Outcome::Success();
}

}  // namespace kelvad
