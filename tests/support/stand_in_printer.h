#pragma once
// A stand-in for a network printer's search port: a UDP socket that answers
// every search request with a reply to the request's source address, at the
// port where the program listens. It also keeps what it received, so tests
// can check the request's bytes and where it came from. Plus helpers that
// build replies and send them straight at a listener.

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/bytes.h"
#include "settings/network_parameter_command.h"

namespace kelvad::test {

// "KVFOUND", the MAC, four bytes the program does not read, mask, gateway.
PrinterCommand SearchReplyBytes(const MacBytes& mac, const Ipv4Octets& mask, const Ipv4Octets& gateway);

struct ReceivedRequest {
    PrinterCommand bytes;
    std::string sourceAddress;
    std::uint16_t sourcePort = 0;
};

class StandInPrinter {
public:
    // Listens on address:port (port 0: any free one) and answers to
    // <request's source address>:replyPort with `reply`.
    StandInPrinter(const std::string& address, std::uint16_t port, std::uint16_t replyPort, PrinterCommand reply);
    ~StandInPrinter();  // stops and joins; bounded
    StandInPrinter(const StandInPrinter&) = delete;
    StandInPrinter& operator=(const StandInPrinter&) = delete;

    std::uint16_t Port() const { return port_; }
    std::vector<ReceivedRequest> Requests() const;
    // Waits up to `timeoutMs` until `count` requests have arrived.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;

private:
    void Run();

    int socket_ = -1;
    int stopFd_ = -1;
    std::uint16_t port_ = 0;
    std::uint16_t replyPort_ = 0;
    PrinterCommand reply_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};

// Sends `count` copies of `datagram` from a fresh 127.0.0.1 socket to
// 127.0.0.1:port as fast as the socket takes them; returns how many went out.
std::size_t SendDatagrams(std::uint16_t port, ByteView datagram, std::size_t count);

// A free UDP port on 127.0.0.1 at the moment of asking.
std::uint16_t FreeUdpPort();
// A TCP port free on loopback at the moment of asking.
std::uint16_t FreeTcpPort();

}  // namespace kelvad::test
