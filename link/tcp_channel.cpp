#include "link/tcp_channel.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/text.h"
#include "link/cancellable_wait.h"
#include "link/device_write.h"
#include "link/send_job.h"

namespace kelvad {

namespace {

using Clock = std::chrono::steady_clock;

// A printer answers a command with a few bytes; a peer that keeps talking
// beyond this is not read any further while the send is confirmed.
constexpr std::size_t kMaxDrainBytes = 1 << 20;
// How often the acknowledged count is looked at while the printer still
// holds some back: fine enough for a smooth bar, cheap (one ioctl).
constexpr std::chrono::milliseconds kAcknowledgeLook{20};

std::string SecondsText(int ms) {
    if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

void Diagnostic(const TcpSettings& settings, const std::string& line) {
    if (settings.diagnostics) std::fputs((line + "\n").c_str(), stderr);
}

Notice SetFail(std::string detail) {
    return Notice::Error("PO_GSTR_SET_FAIL", std::move(detail));
}

}  // namespace

std::string GroupedCount(std::uint64_t count) {
    std::string digits = std::to_string(count);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

Result<std::unique_ptr<TcpTransport>> TcpTransport::Connect(const std::string& address, const TcpSettings& settings,
                                                            const TransferControl& control) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(settings.port);
    if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) {
        return SetFail("\"" + address + "\" is not an IPv4 address");
    }
    // Linux would take 0.0.0.0 as this machine; it names no printer.
    if (peer.sin_addr.s_addr == htonl(INADDR_ANY)) return SetFail("0.0.0.0 is not a printer address");
    if (control.Cancelled()) return CancelledNotice();

    UniqueFd socket_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socket_.valid()) return SetFail(OsReason(errno));
    const int fd = socket_.get();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) return SetFail(OsReason(errno));
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(settings.connectTimeoutMs, 0));
        switch (WaitForFd(fd, POLLOUT, deadline, control)) {
            case WaitEnd::Ready: break;
            case WaitEnd::Cancelled: return CancelledNotice();
            case WaitEnd::TimedOut: return SetFail(OsReason(ETIMEDOUT));
            case WaitEnd::Failed: return SetFail(OsReason(errno));
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return SetFail(OsReason(errno));
        if (error != 0) return SetFail(OsReason(error));
    }
    return std::unique_ptr<TcpTransport>(new TcpTransport(socket_.release(), settings));
}

TcpTransport::TcpTransport(int fd, TcpSettings settings) : fd_(fd), settings_(std::move(settings)) {}

// A send closes before it reports; this one is for an abandoned send, whose
// failure has been reported already.
TcpTransport::~TcpTransport() {
    static_cast<void>(Close());
}

Outcome TcpTransport::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return Outcome::Success();
}

// What the printer acknowledged: what was written less what the socket still
// holds unacknowledged (SIOCOUTQ). After the sending side is shut, the queue
// counts our FIN as one more. Never less than what was seen before, so a
// reset, which empties the queue, cannot make bytes look taken or lost.
std::uint64_t TcpTransport::AcknowledgedNow() {
    int queued = 0;
    if (fd_ >= 0 && ::ioctl(fd_, SIOCOUTQ, &queued) == 0 && queued >= 0) {
        std::uint64_t held = static_cast<std::uint64_t>(queued);
        if (sendingShut_ && held > 0) --held;
        const std::uint64_t acknowledged = written_ - std::min(held, written_);
        taken_ = std::max(taken_, acknowledged);
    }
    return taken_;
}

std::string TcpTransport::TakenText() const {
    if (total_ == 0) return GroupedCount(taken_) + " bytes";
    return GroupedCount(taken_) + " of " + GroupedCount(total_) + " bytes";
}

Outcome TcpTransport::Fail(const std::string& what) const {
    return Outcome::Failure(SetFail(what));
}

Outcome TcpTransport::FailWithError(int error) const {
    if (error == ECONNRESET || error == EPIPE) {
        return Fail("the printer reset the connection after taking " + TakenText());
    }
    return Fail(OsReason(error) + " (after the printer took " + TakenText() + ")");
}

Outcome TcpTransport::Write(SendSource& source, const TransferControl& control) {
    total_ = source.Total();
    // Progress is what the printer acknowledged, looked at after each write;
    // the total is reported only once delivery is confirmed.
    const std::uint64_t start = written_;
    const TransferControl acknowledged{[&](std::uint64_t sent, std::uint64_t) {
                                           written_ = start + sent;
                                           const std::uint64_t before = taken_;
                                           AcknowledgedNow();
                                           if (taken_ != before && (total_ == 0 || taken_ < total_)) {
                                               control.Report(taken_, total_);
                                           }
                                       },
                                       control.cancel};
    const WriteRules rules{std::chrono::milliseconds(settings_.sendTimeoutMs), true};
    const WriteReport report = WriteFromSource(fd_, source, rules, acknowledged);
    written_ = start + report.written;
    AcknowledgedNow();
    switch (report.end) {
        case WriteReport::End::Complete: return Outcome::Success();
        case WriteReport::End::Cancelled: return Outcome::Failure(CancelledNotice());
        case WriteReport::End::SourceFailed: return Outcome::Failure(source.Failure());
        case WriteReport::End::Stalled:
            // Not "Connection timed out", which reads like a printer that is
            // not there: the connection stands, the printer stopped reading.
            return Fail("the printer stopped taking data (nothing taken for " + SecondsText(settings_.sendTimeoutMs) +
                        ") after taking " + TakenText());
        case WriteReport::End::Failed: return FailWithError(report.error);
    }
    return Outcome::Success();
}

Outcome TcpTransport::ConfirmDelivery(const TransferControl& control) {
    if (fd_ < 0) return Fail(OsReason(EBADF));
    if (!sendingShut_) {
        // Our end, in order, right behind the last byte: a printer that reads
        // to the end of the data then sees the send is over.
        if (::shutdown(fd_, SHUT_WR) != 0) return FailWithError(errno);
        sendingShut_ = true;
    }
    const auto stall = std::chrono::milliseconds(std::max(settings_.sendTimeoutMs, 1));
    const auto quiet = std::chrono::milliseconds(std::max(settings_.receiveTimeoutMs, 0));
    std::uint64_t seen = AcknowledgedNow();
    auto lastProgress = Clock::now();
    std::size_t replies = 0;
    for (;;) {
        const bool allTaken = AcknowledgedNow() >= written_;
        if (taken_ != seen) {
            seen = taken_;
            lastProgress = Clock::now();
            if (!allTaken) control.Report(taken_, total_);
        }
        const auto now = Clock::now();
        if (!allTaken && now - lastProgress >= stall) {
            return Fail("the printer stopped taking data (nothing taken for " + SecondsText(settings_.sendTimeoutMs) +
                        ") after taking " + TakenText());
        }
        if (allTaken && now - lastProgress >= quiet) {
            Diagnostic(settings_, "recv failed with error: " + std::to_string(ETIMEDOUT));
            break;
        }
        // While bytes are outstanding there is no event for an acknowledgement:
        // look again shortly. Afterwards only the printer's answer, close or
        // reset (or the quiet time) ends the wait.
        const auto deadline = allTaken ? lastProgress + quiet : std::min(now + kAcknowledgeLook, lastProgress + stall);
        short shown = 0;
        switch (WaitForFd(fd_, POLLIN, deadline, control, &shown)) {
            case WaitEnd::Ready: break;
            case WaitEnd::TimedOut: continue;
            case WaitEnd::Cancelled: return Outcome::Failure(CancelledNotice());
            case WaitEnd::Failed: return FailWithError(errno);
        }
        std::uint8_t reply[512];
        const ssize_t n = ::recv(fd_, reply, sizeof reply, 0);
        if (n > 0) {
            Diagnostic(settings_, "Bytes received: " + std::to_string(n));
            replies += static_cast<std::size_t>(n);
            lastProgress = Clock::now();  // a printer that talks is not quiet
            if (replies >= kMaxDrainBytes && AcknowledgedNow() >= written_) break;
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n < 0) {
            const int error = errno;
            Diagnostic(settings_, "recv failed with error: " + std::to_string(error));
            return FailWithError(error);
        }
        // The printer ended its side in order. It had every byte only if all
        // were acknowledged; a reset may still follow a close with unread data.
        Diagnostic(settings_, "Connection closed");
        if (AcknowledgedNow() < written_) return Fail("the printer closed the connection after taking " + TakenText());
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0) return FailWithError(error);
        break;
    }
    taken_ = written_;
    control.Report(written_, total_ > 0 ? total_ : written_);
    return Outcome::Success();
}

Result<ReadResult> TcpTransport::Read(std::span<std::uint8_t> into, Clock::time_point deadline,
                                      const TransferControl& control) {
    if (fd_ < 0) return SetFail(OsReason(EBADF));
    for (;;) {
        const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
        if (n > 0) return ReadResult{static_cast<std::size_t>(n), false};
        if (n == 0) return ReadResult{0, true};
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            if (errno == ECONNRESET) return SetFail("the printer reset the connection");
            return SetFail(OsReason(errno));
        }
        switch (WaitForFd(fd_, POLLIN, deadline, control)) {
            case WaitEnd::Ready: continue;
            case WaitEnd::TimedOut: return ReadResult{};
            case WaitEnd::Cancelled: return CancelledNotice();
            case WaitEnd::Failed: return SetFail(OsReason(errno));
        }
    }
}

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
    const Outcome outcome = RunSendJob(SendJob{TcpTarget{address, settings}, std::move(pieces), false});
    if (!outcome.ok()) reason = outcome.failure().detail;
    return outcome.ok();
}

bool SendTcpChunks(const std::string& address, const std::vector<TcpChunk>& chunks, const TcpSettings& settings) {
    std::string reason;
    return SendTcpChunks(address, chunks, settings, reason);
}

Outcome SendOverEthernet(const std::string& printerIpAddress, const TcpSettings& settings, ByteView bytes,
                         bool notify) {
    return RunSendJob(SendJob{TcpTarget{printerIpAddress, settings}, {SendPiece::View(bytes)}, notify});
}

}  // namespace kelvad
