// The search under a flood of valid replies from spoofed loopback addresses
// (4 sources x 600 MACs, as fast as two threads send them):
//  - SearchInProcess: SearchPrinters with a 1 s wait; how long past the wait
//    it takes, the rows it keeps and how much the resident set grows.
//  - DiscoverCommand: the built `kelvad-printer discover --timeout 1` as a
//    user runs it; its wall time and its peak resident set (ru_maxrss).
// Run: build/bin/search_flood_bench (the command is found beside it).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "discovery/printer_search.h"
#include "tests/support/reply_flood.h"
#include "tests/support/stand_in_printer.h"

extern char** environ;

namespace {

using namespace kelvad;
using Clock = std::chrono::steady_clock;

constexpr auto kWait = std::chrono::seconds(1);
const test::ReplyFlood::Shape kFlood{.sources = 4, .macs = 600};

// Resident set in KiB, from /proc/self/status.
double ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

void SearchInProcess(benchmark::State& state) {
    DiscoverySettings settings;
    settings.destinationAddress = "127.0.0.1";
    settings.destinationPort = 9;  // nobody: only the flood answers
    settings.sourcePort = 0;
    settings.replyAddress = "127.0.0.1";
    double rows = 0, overMs = 0, growthKiB = 0, rate = 0;
    for (auto _ : state) {
        settings.replyPort = test::FreeUdpPort();
        test::ReplyFlood flood(settings.replyPort, kFlood);
        const double before = ResidentKiB();
        const auto start = Clock::now();
        auto found = SearchPrinters(settings, "127.0.0.1", kWait);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        growthKiB = std::max(growthKiB, ResidentKiB() - before);
        rate = static_cast<double>(flood.Sent()) / seconds;
        flood.Stop();
        rows = found ? static_cast<double>(found->size()) : -1;
        overMs = std::max(overMs, (seconds - 1.0) * 1000.0);
    }
    state.counters["rows"] = rows;
    state.counters["worst_ms_past_wait"] = overMs;
    state.counters["rss_growth_kib"] = growthKiB;
    state.counters["flood_per_s"] = rate;
}
BENCHMARK(SearchInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void DiscoverCommand(benchmark::State& state) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kelvad-printer";
    double wallMs = 0, peakKiB = 0, rate = 0;
    for (auto _ : state) {
        const std::uint16_t port = test::FreeUdpPort();
        std::vector<std::string> strings = {program, "discover", "--timeout", "1", "--local", "127.0.0.1", "--json"};
        std::vector<std::string> environment = {"KELVAD_DISCOVERY_DESTINATION=127.0.0.1:9",
                                                "KELVAD_DISCOVERY_SOURCE_PORT=0",
                                                "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + std::to_string(port)};
        std::vector<char*> argv, envp;
        for (auto& text : strings) argv.push_back(text.data());
        argv.push_back(nullptr);
        for (auto& text : environment) envp.push_back(text.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

        test::ReplyFlood flood(port, kFlood);
        const auto start = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError(("cannot run " + program).c_str());
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        rate = static_cast<double>(flood.Sent()) / seconds;
        flood.Stop();
        posix_spawn_file_actions_destroy(&actions);
        state.SetIterationTime(seconds);
        wallMs = std::max(wallMs, seconds * 1000.0);
        peakKiB = std::max(peakKiB, static_cast<double>(usage.ru_maxrss));
    }
    state.counters["worst_wall_ms"] = wallMs;
    state.counters["peak_rss_kib"] = peakKiB;
    state.counters["flood_per_s"] = rate;
}
BENCHMARK(DiscoverCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
