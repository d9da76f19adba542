#pragma once
// A CUPS scheduler that answers every request one byte at a time, one byte per
// interval, and never finishes: a loopback TCP server that reads the request
// and drips an HTTP reply whose header does not end. A client whose time-out
// restarts with every byte waits for the whole drip.

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace kelvad::test {

class DrippingScheduler {
public:
    // Drips at most `maxBytes` bytes on each connection, then holds it open.
    explicit DrippingScheduler(std::chrono::milliseconds interval, std::size_t maxBytes = 200);
    ~DrippingScheduler();  // stops every connection and joins; bounded
    DrippingScheduler(const DrippingScheduler&) = delete;
    DrippingScheduler& operator=(const DrippingScheduler&) = delete;

    // "127.0.0.1:PORT", or empty when no port could be had.
    const std::string& address() const { return address_; }

private:
    void AcceptLoop();
    void Drip(int fd);
    bool Stopping(int timeoutMs) const;  // waits up to timeoutMs for the stop signal

    std::chrono::milliseconds interval_;
    std::size_t maxBytes_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::string address_;
    std::thread acceptor_;
    std::vector<std::thread> drippers_;  // touched by the acceptor only, joined after it
};

}  // namespace kelvad::test
