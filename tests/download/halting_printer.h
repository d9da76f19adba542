#pragma once
// A network printer that fails half-way through a large download: it takes
// the first `limit` bytes of its one connection, then resets the connection,
// or stops reading and holds it open until destroyed. A small receive buffer
// keeps the kernel from taking much more on its behalf.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/file_descriptor.h"

namespace kelvad::test {

class HaltingPrinter {
public:
    enum class Halt { Reset, StopReading };

    HaltingPrinter(std::size_t limit, Halt halt) : limit_(limit), halt_(halt) {
        if (::pipe2(stopPipe_, O_CLOEXEC) != 0) return;
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 64 * 1024;
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        server_ = std::thread([this] { Serve(); });
    }

    ~HaltingPrinter() {
        if (stopPipe_[1] >= 0) {
            const char stop = 1;
            [[maybe_unused]] auto written = ::write(stopPipe_[1], &stop, 1);
        }
        if (server_.joinable()) server_.join();
        for (int fd : {listener_, stopPipe_[0], stopPipe_[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
    HaltingPrinter(const HaltingPrinter&) = delete;
    HaltingPrinter& operator=(const HaltingPrinter&) = delete;

    std::uint16_t Port() const { return port_; }
    // Bytes taken so far; reaches the limit when the printer halts.
    std::size_t Taken() const { return taken_; }

private:
    // False when the test is ending. The bound only keeps a test that lost
    // its way from hanging: a loaded machine may take long to convert or
    // send, and the printer must still be there.
    bool WaitReadable(int fd) const {
        pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {fd, POLLIN, 0}};
        return ::poll(fds, 2, kPatienceMs) > 0 && !fds[0].revents;
    }

    void Serve() {
        if (!WaitReadable(listener_)) return;
        UniqueFd peer(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
        if (!peer.valid()) return;
        std::vector<char> buffer(16 * 1024);
        while (taken_ < limit_ && WaitReadable(peer.get())) {
            const std::size_t want = std::min(buffer.size(), limit_ - taken_);
            const ssize_t n = ::recv(peer.get(), buffer.data(), want, 0);
            if (n <= 0) return;
            taken_ += static_cast<std::size_t>(n);
        }
        if (halt_ == Halt::Reset) {
            const linger reset{1, 0};
            ::setsockopt(peer.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            return;
        }
        pollfd stop{stopPipe_[0], POLLIN, 0};
        ::poll(&stop, 1, kPatienceMs);
    }

    static constexpr int kPatienceMs = 240000;

    std::size_t limit_;
    Halt halt_;
    int stopPipe_[2] = {-1, -1};
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<std::size_t> taken_{0};
    std::thread server_;
};

}  // namespace kelvad::test
