#include "discovery/discovery_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "common/text.h"

namespace kelvad {
namespace {

// A burst of replies (a network full of printers answering at once) must fit
// while the thread is between two reads. The kernel caps this at rmem_max for
// an ordinary user; root may go beyond it.
constexpr int kReceiveBufferBytes = 8 << 20;
// Replies read before they are handed on together.
constexpr std::size_t kBatchLimit = 256;

Ipv4Octets OctetsOf(const sockaddr_in& address) {
    Ipv4Octets octets{};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address.sin_addr.s_addr);  // network order
    for (std::size_t i = 0; i < octets.size(); ++i) octets[i] = bytes[i];
    return octets;
}

}  // namespace

DiscoveryListener::DiscoveryListener(DiscoverySettings settings, PollFunction poll)
    : settings_(std::move(settings)), poll_(std::move(poll)) {}

DiscoveryListener::~DiscoveryListener() {
    Stop();
}

Outcome DiscoveryListener::Start() {
    if (thread_.joinable() || startFailure_) return Outcome::Failure(Notice::Literal("the listener was started once"));
    auto fail = [&](int error, const std::string& what) {
        if (settings_.diagnostics) std::fprintf(stderr, "%s failed with error: %d\n", what.c_str(), error);
        startFailure_ = Notice::Error("PO_GSTR_SEARCH_REPLY_PORT_ERR",
                                      "UDP port " + std::to_string(settings_.replyPort) + ": " + OsReason(error));
        if (socket_ >= 0) close(socket_);
        if (wakeFd_ >= 0) close(wakeFd_);
        socket_ = wakeFd_ = -1;
        return Outcome::Failure(*startFailure_);
    };

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(settings_.replyPort);
    if (inet_pton(AF_INET, settings_.replyAddress.c_str(), &local.sin_addr) != 1) return fail(EINVAL, "address");

    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (socket_ < 0) return fail(errno, "socket");
    // No SO_REUSEADDR: on Linux it would let a second program bind the same
    // port and quietly take the replies meant for the first. A second
    // instance is told instead that the port is taken.
    const int size = kReceiveBufferBytes;
    if (setsockopt(socket_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0) {
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return fail(errno, "bind");
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);

    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return fail(errno, "eventfd");
    stopping_ = false;
    running_ = true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
        running_ = false;
        return fail(error.code().value(), "thread");
    }
    return Outcome::Success();
}

void DiscoveryListener::Stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    running_ = false;
    if (socket_ >= 0) close(socket_);
    if (wakeFd_ >= 0) close(wakeFd_);
    socket_ = wakeFd_ = -1;
}

Outcome DiscoveryListener::Restart() {
    if (Running()) return Outcome::Success();
    Stop();
    startFailure_.reset();
    {
        std::lock_guard lock(failureMutex_);
        runFailure_.reset();
    }
    return Start();
}

std::optional<Notice> DiscoveryListener::Failure() const {
    if (startFailure_) return startFailure_;
    std::lock_guard lock(failureMutex_);
    return runFailure_;
}

DiscoveryListener::ReceiverId DiscoveryListener::SetReceiver(Receiver receiver, FailureReceiver onFailure) {
    std::lock_guard lock(receiverMutex_);
    receiver_ = std::move(receiver);
    onFailure_ = std::move(onFailure);
    return ++receiverId_;
}

void DiscoveryListener::ClearReceiver(ReceiverId id) {
    std::lock_guard lock(receiverMutex_);
    if (id != receiverId_) return;
    receiver_ = nullptr;
    onFailure_ = nullptr;
}

void DiscoveryListener::Deliver(std::vector<DiscoveredPrinter> printers) {
    if (printers.empty()) return;
    std::lock_guard lock(receiverMutex_);
    if (receiver_) receiver_(std::move(printers));
}

void DiscoveryListener::EndWith(Notice failure) {
    {
        std::lock_guard lock(failureMutex_);
        runFailure_ = failure;
    }
    running_ = false;
    std::lock_guard lock(receiverMutex_);
    if (onFailure_) onFailure_(failure);
}

void DiscoveryListener::Run() {
    // One byte more than a reply may have, so an over-long datagram shows.
    std::uint8_t buffer[kSearchReplyBufferSize + 1];
    std::vector<DiscoveredPrinter> batch;
    batch.reserve(kBatchLimit);
    while (!stopping_) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = poll_ ? poll_(fds, 2, -1) : poll(fds, 2, -1);
        if (ready < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            // Said, not swallowed: an empty list would look like a network
            // without printers.
            if (settings_.diagnostics) std::fprintf(stderr, "poll failed with error: %d\n", error);
            EndWith(Notice::Error("PO_GSTR_SEARCH_LISTENER_ERR", OsReason(error)));
            return;
        }
        if (fds[1].revents != 0) return;
        // What is waiting is read before it is handed on, so a burst costs one
        // delivery per batch rather than one per reply; but never more than
        // one batch per wake-up, so a flood that never lets the socket run dry
        // cannot keep Stop() (and with it the command line's deadline) waiting.
        for (std::size_t read = 0; read < kBatchLimit && !stopping_; ++read) {
            sockaddr_in source{};
            socklen_t length = sizeof source;
            const ssize_t n =
                recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&source), &length);
            if (n < 0) {
                if (errno == EINTR) continue;
                break;  // EAGAIN: drained; any other error is skipped like a bad datagram
            }
            if (static_cast<std::size_t>(n) > kSearchReplyBufferSize) continue;  // longer than a reply
            auto printer = ParseSearchReply(ByteView(buffer, static_cast<std::size_t>(n)), OctetsOf(source));
            if (printer) batch.push_back(*printer);
        }
        Deliver(std::exchange(batch, {}));
        batch.reserve(kBatchLimit);
    }
}

}  // namespace kelvad
