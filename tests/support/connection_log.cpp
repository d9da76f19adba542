/*
 * Records each accepted connection's bytes under one mutex and lets a test wait on a condition
 * variable until enough connections have ended. A server thread calls Open once per connection,
 * Append for each chunk it reads, and End when the peer finishes, while the test calls
 * WaitForEnded or Count from its own thread. ListenOnLoopback creates the listening socket that
 * such servers accept from.
 */
#include "tests/support/connection_log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kelvad::test {

std::size_t ConnectionLog::Open() {
    std::lock_guard lock(mutex_);
    connections_.emplace_back();
    // The index is the record's position in connections_, which stays fixed because records are
    // only appended, so Append and End reach the record by it.
    return connections_.size() - 1;
}

void ConnectionLog::Append(std::size_t index, const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    auto& bytes = connections_[index].bytes;
    bytes.insert(bytes.end(), data, data + size);
}

void ConnectionLog::End(std::size_t index) {
    {
        std::lock_guard lock(mutex_);
        connections_[index].ended = true;
    }
    // Only End notifies, because Open and Append never change whether a waiter's condition is met;
    // the lock is released first so a woken waiter can take the mutex at once.
    changed_.notify_all();
}

std::size_t ConnectionLog::Count() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

std::vector<PrinterCommand> ConnectionLog::WaitForEnded(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto ended = [this] {
        std::size_t n = 0;
        for (const Connection& connection : connections_) n += connection.ended ? 1 : 0;
        return n;
    };
    // The predicate recounts ended records on every wake-up; on a time-out the result holds fewer
    // records, for example 1 when 2 were asked for.
    changed_.wait_for(lock, timeout, [&] { return ended() >= count; });
    std::vector<PrinterCommand> result;
    for (const Connection& connection : connections_) {
        if (connection.ended) result.push_back(connection.bytes);
    }
    return result;
}

int ListenOnLoopback(std::uint16_t& port, int receiveBuffer) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 in the zero-initialised address lets the kernel pick a free port, which getsockname
    // then reads back into address.
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        close(fd);
        throw std::system_error(error, std::generic_category(), "listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace kelvad::test
