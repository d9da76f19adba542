/*
 * Relays each connection accepted on listenFd_ to targetPort_ on its own thread, and logs only the
 * client's bytes in log_ under an index taken at accept time. The destructor writes one byte to
 * stopPipe_ that nobody reads, so the pipe stays readable and wakes every poll. It then joins the
 * acceptor before the relays.
 */
#include "tests/support/recording_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kelvad::test {

namespace {

// A connection that neither side moves for this long is given up, so a test
// never hangs on one.
constexpr int kIdleLimitMs = 10000;

[[noreturn]] void ThrowErrno(const char* what) {
    // Reports the current errno, so errno must still hold the failing call's value.
    throw std::system_error(errno, std::generic_category(), what);
}

int ConnectToLoopback(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a peer that has gone into an EPIPE error instead of SIGPIPE; after a
        // short send, the loop sends the rest.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RecordingRelay::RecordingRelay(std::uint16_t targetPort) : targetPort_(targetPort) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) ThrowErrno("pipe2");
    listenFd_ = ListenOnLoopback(port_);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

RecordingRelay::~RecordingRelay() {
    char byte = 1;
    [[maybe_unused]] auto written = write(stopPipe_[1], &byte, 1);
    if (acceptor_.joinable()) acceptor_.join();
    // The acceptor has ended, so nobody adds to relays_ any more.
    for (auto& relay : relays_) relay.join();
    close(listenFd_);
    for (int fd : stopPipe_) close(fd);
}

void RecordingRelay::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // Any poll error other than EINTR, or the stop byte, ends accepting.
        if (ready < 0 || fds[1].revents != 0) return;
        const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const std::size_t index = log_.Open();
        relays_.emplace_back([this, client, index] { Relay(client, index); });
    }
}

// Both directions until both have ended: the client's end of sending is
// passed on as the target's (a printer reads until then), and the target's
// closing is passed back.
void RecordingRelay::Relay(int client, std::size_t index) {
    const int target = ConnectToLoopback(targetPort_);
    // If the target cannot be reached, both flags start false and the loop is skipped, so the
    // connection is logged and ended with no bytes.
    bool clientOpen = target >= 0;
    bool targetOpen = target >= 0;
    std::vector<std::uint8_t> buffer(65536);
    while (clientOpen || targetOpen) {
        pollfd fds[3] = {
            {clientOpen ? client : -1, POLLIN, 0}, {targetOpen ? target : -1, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        const int ready = poll(fds, 3, kIdleLimitMs);
        if (ready < 0 && errno == EINTR) continue;
        // Ten seconds with no traffic either way, a poll error, or the stop byte ends both
        // directions.
        if (ready <= 0 || fds[2].revents != 0) break;
        if (clientOpen && fds[0].revents != 0) {
            const ssize_t n = recv(client, buffer.data(), buffer.size(), 0);
            if (n > 0) {
                // The bytes are recorded before they are forwarded, so a byte the target never
                // took is still in the log.
                log_.Append(index, buffer.data(), static_cast<std::size_t>(n));
                if (!SendAll(target, buffer.data(), static_cast<std::size_t>(n))) break;
            } else if (n == 0 || errno != EINTR) {
                clientOpen = false;
                // Half-closing the target's write side passes on the client's end of sending, so a
                // printer that reads to the end can finish and still answer.
                shutdown(target, SHUT_WR);
            }
        }
        if (targetOpen && fds[1].revents != 0) {
            const ssize_t n = recv(target, buffer.data(), buffer.size(), 0);
            if (n > 0) {
                if (!SendAll(client, buffer.data(), static_cast<std::size_t>(n))) break;
            } else if (n == 0 || errno != EINTR) {
                targetOpen = false;
                shutdown(client, SHUT_WR);
            }
        }
    }
    if (target >= 0) close(target);
    close(client);
    log_.End(index);
}

std::vector<PrinterCommand> RecordingRelay::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
    return log_.WaitForEnded(count, timeout);
}

}  // namespace kelvad::test
