#pragma once
// A TCP relay on 127.0.0.1 in front of a printer's raw port (the virtual
// printer's, say): every connection is passed on to the target both ways, and
// what the client sent is kept, so a test can compare the exact bytes that a
// real printer program received.

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/bytes.h"
#include "tests/support/connection_log.h"

namespace kelvad::test {

class RecordingRelay {
public:
    explicit RecordingRelay(std::uint16_t targetPort);
    ~RecordingRelay();  // stops every connection and joins; bounded
    RecordingRelay(const RecordingRelay&) = delete;
    RecordingRelay& operator=(const RecordingRelay&) = delete;

    std::uint16_t Port() const { return port_; }

    // What the client sent on each connection that has ended, in the order
    // the connections were accepted. Waits up to `timeout` until at least
    // `count` have ended; returns what there is then.
    std::vector<PrinterCommand> WaitForConnections(std::size_t count,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void AcceptLoop();
    void Relay(int client, std::size_t index);

    std::uint16_t targetPort_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};  // written once at destruction; every poll watches the read end
    std::uint16_t port_ = 0;

    ConnectionLog log_;
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};

}  // namespace kelvad::test
