#pragma once
// A flood of valid search replies at a listener on loopback, from several
// loopback source addresses (127.0.0.1, 127.0.0.2, ...: all of 127/8 is this
// machine) and several MACs, as fast as the sending threads go. Bounded in
// count and in time, so a listener that never lets go cannot hold a test for
// ever; Stop() (and the destructor) end it sooner.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/bytes.h"

namespace kelvad::test {

class ReplyFlood {
public:
    struct Shape {
        std::size_t sources = 1;  // 127.0.0.1 ... 127.0.0.<sources>
        std::size_t macs = 1;     // 00:1A:FF:00:00:00 upwards
        std::size_t threads = 2;
        std::size_t maxDatagrams = 50'000'000;
        std::chrono::seconds maxTime{60};
    };

    // Every source sends every MAC's reply in turn, round after round.
    ReplyFlood(std::uint16_t port, Shape shape);
    ~ReplyFlood();
    ReplyFlood(const ReplyFlood&) = delete;
    ReplyFlood& operator=(const ReplyFlood&) = delete;

    // Waits until `count` datagrams went out (or the flood ended).
    void WaitForSent(std::size_t count) const;
    // Still sending: neither stopped nor at its count or time bound.
    bool Flooding() const { return !ended_; }
    std::size_t Sent() const { return sent_; }
    void Stop();

private:
    void Run(std::size_t first);

    std::uint16_t port_;
    Shape shape_;
    std::vector<PrinterCommand> replies_;  // one per MAC
    std::chrono::steady_clock::time_point end_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::atomic<std::size_t> sent_{0};
    std::vector<std::thread> threads_;
};

}  // namespace kelvad::test
