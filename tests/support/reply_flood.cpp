#include "tests/support/reply_flood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/stand_in_printer.h"

namespace kelvad::test {
namespace {

sockaddr_in Loopback(std::uint32_t host, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(0x7F000000u | host);
    return address;
}

}  // namespace

ReplyFlood::ReplyFlood(std::uint16_t port, Shape shape)
    : port_(port), shape_(shape), end_(std::chrono::steady_clock::now() + shape.maxTime) {
    for (std::size_t i = 0; i < shape_.macs; ++i) {
        const MacBytes mac = {0x00, 0x1A, 0xFF, static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 8),
                              static_cast<std::uint8_t>(i)};
        replies_.push_back(SearchReplyBytes(mac, {255, 255, 255, 0}, {127, 0, 0, 1}));
    }
    for (std::size_t t = 0; t < shape_.threads; ++t) threads_.emplace_back([this, t] { Run(t); });
}

ReplyFlood::~ReplyFlood() {
    Stop();
}

void ReplyFlood::Stop() {
    stop_ = true;
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    ended_ = true;
}

void ReplyFlood::WaitForSent(std::size_t count) const {
    while (sent_ < count && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void ReplyFlood::Run(std::size_t first) {
    // One socket per source address, each bound to it.
    std::vector<int> sockets;
    for (std::size_t s = 0; s < shape_.sources; ++s) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Sources use host numbers from 1, each with a port the kernel chooses. A source that
        // cannot be bound is skipped.
        const sockaddr_in local = Loopback(static_cast<std::uint32_t>(s + 1), 0);
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            if (fd >= 0) close(fd);
            continue;
        }
        sockets.push_back(fd);
    }
    const sockaddr_in to = Loopback(1, port_);
    std::size_t turn = first;
    while (!stop_ && !sockets.empty()) {
        // The clock is read once per 256 datagrams, not per datagram.
        for (int i = 0; i < 256; ++i, ++turn) {
            // Each reply goes out from every source before the next reply: with 3 sockets, turns
            // 0-2 send reply 0 from sockets 0-2, and turn 3 starts reply 1. Thread t starts at
            // turn t.
            const PrinterCommand& reply = replies_[(turn / sockets.size()) % replies_.size()];
            sendto(sockets[turn % sockets.size()], reply.data(), reply.size(), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
        // sent_ grows by whole batches, so the total can pass maxDatagrams by up to one batch per
        // thread.
        if (sent_.fetch_add(256) + 256 >= shape_.maxDatagrams || std::chrono::steady_clock::now() >= end_) break;
    }
    for (int fd : sockets) close(fd);
    // Set when any thread ends, including one that has no socket, so WaitForSent stops waiting.
    ended_ = true;
}

}  // namespace kelvad::test
