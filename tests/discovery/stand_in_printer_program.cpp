// A stand-in network printer as a program of its own, for tests that run it
// inside a network namespace: answers every search request on UDP PORT with
// a reply to the requester's address at REPLY_PORT, for SECONDS at most.
//
//   kelvad-stand-in-printer [--port 3000] [--reply-port 6001] [--seconds 10]
//
// Prints "ready" once it listens.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/stand_in_printer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

}  // namespace

int main(int argc, char** argv) {
    unsigned port = 3000, replyPort = 6001, seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const unsigned value = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        if (std::strcmp(argv[i], "--port") == 0) port = value;
        if (std::strcmp(argv[i], "--reply-port") == 0) replyPort = value;
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = value;
    }
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    kelvad::test::StandInPrinter printer(
        "0.0.0.0", static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(replyPort),
        kelvad::test::SearchReplyBytes({0, 26, 255, 1, 2, 3}, {255, 255, 255, 0}, {10, 0, 0, 254}));
    std::printf("ready\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!stopRequested && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("requests %zu\n", printer.Requests().size());
    return 0;
}
