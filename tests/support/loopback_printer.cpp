/*
 * Runs a loopback TCP server whose acceptor thread starts one server thread per connection; each
 * server reads into the shared ConnectionLog and then closes, replies or stays open according to
 * Behaviour. A stop pipe written once by the destructor ends every poll, and stopping_ with the
 * condition variable releases servers held by HoldReads. RefusingPort and UnansweredPort reserve a
 * loopback port that refuses, or never answers, connections.
 */
#include "tests/support/loopback_printer.h"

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

// ReadSlowly: the receive window stays a few kilobytes, and every read is small
// and followed by a pause, so a fast sender keeps running into a full window.
constexpr int kSlowReceiveBuffer = 2048;
constexpr std::size_t kSlowReadSize = 4096;
constexpr auto kSlowReadPause = std::chrono::microseconds(200);

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

LoopbackPrinter::LoopbackPrinter(Behaviour behaviour) : behaviour_(behaviour) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) ThrowErrno("pipe2");
    // HoldReads gets the small window too, so a client's sends fill it quickly and then block
    // while reads are held.
    const bool smallWindow = behaviour_ == Behaviour::ReadSlowly || behaviour_ == Behaviour::HoldReads;
    listenFd_ = ListenOnLoopback(port_, smallWindow ? kSlowReceiveBuffer : 0);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackPrinter::~LoopbackPrinter() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the mutex before notifying, so a server held in HoldReads cannot
        // miss the wake-up and stall the joins below.
        stopping_ = true;
    }
    changed_.notify_all();
    if (stopPipe_[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] auto written = write(stopPipe_[1], &byte, 1);
    }
    if (acceptor_.joinable()) acceptor_.join();
    // The acceptor has ended, so nobody adds to servers_ any more.
    for (auto& server : servers_) server.join();
    // These descriptors are closed only after every thread has joined, because the threads poll
    // them.
    if (listenFd_ >= 0) close(listenFd_);
    for (int fd : stopPipe_) {
        if (fd >= 0) close(fd);
    }
}

bool LoopbackPrinter::WaitReadable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    for (;;) {
        int n = poll(fds, 2, -1);
        // A signal interrupting poll is retried; any other poll error counts as stopping.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // The stop pipe wins when both are ready, so no socket is served once destruction has
        // begun.
        if (fds[1].revents != 0) return false;
        return true;
    }
}

void LoopbackPrinter::AcceptLoop() {
    for (;;) {
        if (!WaitReadable(listenFd_)) return;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is skipped, and a record is opened only for an accepted socket, so log
        // indices follow the accept order.
        if (fd < 0) continue;
        const std::size_t index = log_.Open();
        servers_.emplace_back([this, fd, index] { Serve(fd, index); });
    }
}

void LoopbackPrinter::Serve(int fd, std::size_t index) {
    const bool slow = behaviour_ == Behaviour::ReadSlowly;
    std::vector<std::uint8_t> buffer(slow ? kSlowReadSize : 65536);
    bool stopping = false;
    if (behaviour_ == Behaviour::HoldReads) {
        std::unique_lock lock(mutex_);
        // Waits for ReleaseReads or the destructor; in the second case stopping is true, the read
        // loop is skipped and the connection closes without its record being ended.
        changed_.wait(lock, [this] { return released_ || stopping_; });
        stopping = stopping_;
    }
    while (!stopping) {
        if (!WaitReadable(fd)) {
            stopping = true;
            break;
        }
        ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero from recv means the peer shut its side; an error other than EINTR is treated the
        // same way, so the record is still ended.
        if (n <= 0) break;  // the peer shut its side (or reset)
        log_.Append(index, buffer.data(), static_cast<std::size_t>(n));
        if (slow) std::this_thread::sleep_for(kSlowReadPause);
    }
    // A connection cut short by the stop signal is never ended, so WaitForConnections does not
    // count it.
    if (!stopping) {
        // The record is ended before the reply is sent, so a test waiting for the bytes is not
        // held up by the reply.
        log_.End(index);
        if (behaviour_ == Behaviour::ReplyThenClose) {
            // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE; a short or
            // failed send is ignored.
            [[maybe_unused]] auto sent = send(fd, kReply.data(), kReply.size(), MSG_NOSIGNAL);
        } else if (behaviour_ == Behaviour::StaySilent) {
            pollfd stop{stopPipe_[0], POLLIN, 0};
            // Holds the connection open by waiting only for the stop byte, retrying after signals.
            while (poll(&stop, 1, -1) < 0 && errno == EINTR) {
            }
        }
    }
    close(fd);
}

std::vector<PrinterCommand> LoopbackPrinter::WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) {
    return log_.WaitForEnded(count, timeout);
}

PrinterCommand LoopbackPrinter::WaitForBytes(std::chrono::milliseconds timeout) {
    auto connections = WaitForConnections(1, timeout);
    // The earliest accepted connection among those that have ended, which is not the first
    // accepted one if that has not ended yet.
    return connections.empty() ? PrinterCommand{} : connections.front();
}

std::size_t LoopbackPrinter::ConnectionCount() const {
    return log_.Count();
}

void LoopbackPrinter::ReleaseReads() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    // Every held server wakes, and a server that starts waiting later finds released_ already true
    // and does not wait.
    changed_.notify_all();
}

RefusingPort::RefusingPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) ThrowErrno("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Bound without listen, the port refuses connections while the socket keeps it reserved.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        int error = errno;
        close(fd_);
        // errno is restored after close so ThrowErrno reports the bind or getsockname failure.
        errno = error;
        ThrowErrno("bind");
    }
    port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    close(fd_);
}

UnansweredPort::UnansweredPort() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) ThrowErrno("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // A backlog of 0 keeps the accept queue as short as the kernel allows.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        int error = errno;
        close(listener_);
        errno = error;
        ThrowErrno("listen");
    }
    port_ = ntohs(address.sin_port);
    // Connections nobody accepts fill the queue; later attempts get no answer.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so connect returns at once rather than waiting on a handshake; a socket
        // that cannot be made is skipped.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        [[maybe_unused]] int started = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers_.push_back(fd);
    }
    // The pause gives the filler connections time to occupy the queue before a test connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

UnansweredPort::~UnansweredPort() {
    for (int fd : fillers_) close(fd);
    close(listener_);
}

}  // namespace kelvad::test
