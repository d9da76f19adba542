#pragma once
// A stand-in for a network printer's raw port: a TCP server on 127.0.0.1 at an
// ephemeral port that collects what each connection sends. Tests point the
// link's TcpSettings::port at Port().

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "common/bytes.h"
#include "tests/support/connection_log.h"

namespace kelvad::test {

class LoopbackPrinter {
public:
    enum class Behaviour {
        CloseAfterRead,  // read until the client shuts its side, then close
        ReplyThenClose,  // read until the client shuts its side, send kReply, close
        StaySilent,      // read until the client shuts its side, keep the connection open until destroyed
        ReadSlowly,      // tiny receive buffer and slow small reads, so the client's sends block or come up short
        HoldReads,       // tiny receive buffer, nothing read until ReleaseReads() (a printer out of paper), then
                         // as CloseAfterRead
    };

    // What ReplyThenClose answers.
    static constexpr std::string_view kReply = "OK\r\n";

    explicit LoopbackPrinter(Behaviour behaviour = Behaviour::CloseAfterRead);
    ~LoopbackPrinter();  // stops every connection and joins; bounded
    LoopbackPrinter(const LoopbackPrinter&) = delete;
    LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

    std::uint16_t Port() const { return port_; }

    // The bytes of every connection that has ended (the peer shut its side or
    // reset), in the order the connections were accepted. Waits up to `timeout`
    // until at least `count` have ended; returns what there is then.
    std::vector<PrinterCommand> WaitForConnections(std::size_t count,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The first connection's bytes (empty when none ended in time).
    PrinterCommand WaitForBytes(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Connections accepted so far.
    std::size_t ConnectionCount() const;
    // HoldReads: from now on every connection is read, the waiting ones included.
    void ReleaseReads();

private:
    void AcceptLoop();
    void Serve(int fd, std::size_t index);
    bool WaitReadable(int fd) const;  // false when stopping

    Behaviour behaviour_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};  // written once at destruction; every poll watches the read end
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;  // HoldReads
    bool stopping_ = false;
    ConnectionLog log_;
    std::vector<std::thread> servers_;
    std::thread acceptor_;
};

// A 127.0.0.1 port that is bound but does not listen, so connecting to it is
// refused; the port stays reserved while the object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A 127.0.0.1 port whose accept queue is full: a connection attempt is never
// answered, as with an address that drops everything.
class UnansweredPort {
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    std::uint16_t Port() const { return port_; }

private:
    int listener_ = -1;
    std::vector<int> fillers_;
    std::uint16_t port_ = 0;
};

}  // namespace kelvad::test
