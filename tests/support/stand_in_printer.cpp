/*
 * Emulates a printer's UDP search port on a background thread. The constructor binds the socket,
 * reads back the port the kernel picked, creates an eventfd for stopping, and starts Run last. Run
 * waits on both descriptors. It records each well-formed request under the mutex, then replies to
 * the sender's address at replyPort_. The destructor signals the eventfd and joins the thread
 * before closing anything. Free helpers build reply bytes, send bursts at a listener and pick
 * unused ports.
 */
#include "tests/support/stand_in_printer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace kelvad::test {
namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in AddressOf(const std::string& text, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // inet_pton returns 1 only for a valid dotted quad; any other text throws with that text as
    // the message.
    if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) throw std::invalid_argument(text);
    return address;
}

}  // namespace

PrinterCommand SearchReplyBytes(const MacBytes& mac, const Ipv4Octets& mask, const Ipv4Octets& gateway) {
    PrinterCommand reply{'K', 'V', 'F', 'O', 'U', 'N', 'D'};
    reply.insert(reply.end(), mac.begin(), mac.end());
    reply.insert(reply.end(), {0xC0, 0xA8, 0x01, 0x32});  // the printer's own IP; not read
    reply.insert(reply.end(), mask.begin(), mask.end());
    reply.insert(reply.end(), gateway.begin(), gateway.end());
    return reply;
}

StandInPrinter::StandInPrinter(const std::string& address, std::uint16_t port, std::uint16_t replyPort,
                               PrinterCommand reply)
    : replyPort_(replyPort), reply_(std::move(reply)) {
    // The socket is non-blocking, so a recvfrom after a wake-up with nothing to read fails at once
    // instead of hanging the thread.
    socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) ThrowErrno("socket");
    const int on = 1;
    setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in local = AddressOf(address, port);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) ThrowErrno("bind");
    socklen_t length = sizeof local;
    // With port 0, this reads back the port the kernel chose, which Port() then reports.
    getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    if (stopFd_ < 0) ThrowErrno("eventfd");
    // The thread starts only after socket_ and stopFd_ exist, because Run polls both.
    thread_ = std::thread([this] { Run(); });
}

StandInPrinter::~StandInPrinter() {
    const std::uint64_t one = 1;
    // Writing 1 makes the eventfd readable, which wakes Run's poll so it returns. The join happens
    // before the closes, so the thread never polls a closed descriptor.
    [[maybe_unused]] auto written = write(stopFd_, &one, sizeof one);
    thread_.join();
    close(socket_);
    close(stopFd_);
}

void StandInPrinter::Run() {
    for (;;) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // The stop request is checked before reading, so datagrams still queued at shutdown are
        // neither recorded nor answered.
        if (fds[1].revents) return;
        std::uint8_t buffer[600];
        sockaddr_in source{};
        socklen_t length = sizeof source;
        const ssize_t n = recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&source), &length);
        // Like a printer, it answers the search request only: tests run side
        // by side on loopback, and a stray datagram on a reused port (another
        // stand-in's reply) must neither count as a request nor be answered.
        static constexpr std::uint8_t kRequest[] = {'K', 'V', 'S', 'E', 'A', 'R', 'C', 'H', 0};
        // The length check also rejects a failed recvfrom (-1). Longer datagrams that start with
        // the 9-byte request are accepted and kept whole, up to the 600-byte buffer.
        if (n < static_cast<ssize_t>(sizeof kRequest) || std::memcmp(buffer, kRequest, sizeof kRequest) != 0) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &source.sin_addr, text, sizeof text);
        {
            std::lock_guard lock(mutex_);
            // The request is recorded before the reply is sent, so WaitForRequests can return
            // before the reply has gone out.
            requests_.push_back({PrinterCommand(buffer, buffer + n), text, ntohs(source.sin_port)});
        }
        sockaddr_in to = source;
        // Only the port is changed: the reply goes to the request's source address but at
        // replyPort_, not at the request's source port.
        to.sin_port = htons(replyPort_);
        sendto(socket_, reply_.data(), reply_.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
}

std::vector<ReceivedRequest> StandInPrinter::Requests() const {
    std::lock_guard lock(mutex_);
    // A copy is returned under the lock, so callers read it without holding the mutex.
    return requests_;
}

bool StandInPrinter::WaitForRequests(std::size_t count, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The loop polls every 5 ms. The check after it counts a request that arrived during the last
    // sleep, and a timeoutMs of 0 or less gives a single check.
    while (std::chrono::steady_clock::now() < deadline) {
        if (Requests().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Requests().size() >= count;
}

std::size_t SendDatagrams(std::uint16_t port, ByteView datagram, std::size_t count) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) ThrowErrno("socket");
    sockaddr_in local = AddressOf("127.0.0.1", 0);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    const sockaddr_in to = AddressOf("127.0.0.1", port);
    std::size_t sent = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Only complete sends are counted; a failed or short send is skipped and the loop goes on
        // to the next copy.
        if (sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
            static_cast<ssize_t>(datagram.size())) {
            ++sent;
        }
    }
    close(fd);
    return sent;
}

// Binding to port 0 makes the kernel assign a port, which is read back before the socket is
// closed.
std::uint16_t FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local = AddressOf("127.0.0.1", 0);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    close(fd);
    return ntohs(local.sin_port);
}

std::uint16_t FreeTcpPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local = AddressOf("127.0.0.1", 0);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    close(fd);
    return ntohs(local.sin_port);
}

}  // namespace kelvad::test
