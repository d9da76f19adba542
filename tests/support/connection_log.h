#pragma once
// What a test's TCP server received, one record per accepted connection, and
// a wait for connections to end. Shared by the servers' threads and the test.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "common/bytes.h"

namespace kelvad::test {

class ConnectionLog {
public:
    // A new connection's record; its index.
    std::size_t Open();
    void Append(std::size_t index, const std::uint8_t* data, std::size_t size);
    // The peer shut its side (or reset): the record is complete.
    void End(std::size_t index);
    // Connections opened so far.
    std::size_t Count() const;

    // The bytes of every connection that has ended, in the order they were
    // opened. Waits up to `timeout` until at least `count` have ended; returns
    // what there is then.
    std::vector<PrinterCommand> WaitForEnded(std::size_t count, std::chrono::milliseconds timeout);

private:
    struct Connection {
        PrinterCommand bytes;
        bool ended = false;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Connection> connections_;  // only touched under mutex_, so growth cannot move a record in use
};

// A listening TCP socket on 127.0.0.1 at a free port, stored in `port`. A
// `receiveBuffer` above 0 is set before listen(), so accepted sockets inherit
// it and their window is sized from it. Throws std::system_error.
int ListenOnLoopback(std::uint16_t& port, int receiveBuffer = 0);

}  // namespace kelvad::test
