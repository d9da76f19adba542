// The virtual printer's TCP port under a flood of senders: out of
// descriptors it waits instead of spinning, past its cap new connections wait
// in the backlog, and in both cases it serves them once room is made.

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/sim_process.h"

namespace kelvad::test {
namespace {

// A connected loopback client, closed when it goes.
class Client {
public:
    explicit Client(int port) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    bool Connected() const { return connected_; }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool connected_ = false;
};

// The smallest descriptor limit that leaves the process `free` new descriptors:
// new ones take the lowest free numbers below the limit, and open ones above
// it (inherited from whoever started it) stay open.
int LimitLeaving(pid_t pid, int free) {
    std::set<int> open;
    if (DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.') open.insert(std::stoi(entry->d_name));
        }
        closedir(folder);
    }
    int limit = 0;
    for (int left = free; left > 0; ++limit) left -= open.count(limit) == 0;
    return limit;
}

// User and system time the process has used so far.
std::chrono::milliseconds CpuTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // Fields after the command name, which ends with the last ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stol(field);
    }
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

TEST(AcceptLimits, OutOfDescriptorsThePrinterWaitsAndThenServesTheWaitingSender) {
    SimProcess sim({"--port", "0", "--no-search"});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)", 30000);
    ASSERT_FALSE(port.empty());
    // A connection served to its end before the limit, so whatever the printer (or a
    // sanitizer checking it) sets up on the first one is in place.
    {
        Client served(std::stoi(port));
        ASSERT_TRUE(served.Connected());
        ASSERT_FALSE(sim.WaitFor("TCP: connection from", 30000).empty());
    }
    ASSERT_FALSE(sim.WaitFor("closed by the sender", 30000).empty());
    std::vector<std::unique_ptr<Client>> clients;
    clients.push_back(std::make_unique<Client>(std::stoi(port)));
    ASSERT_TRUE(clients.back()->Connected());
    ASSERT_FALSE(sim.WaitFor("TCP: connection from", 30000).empty());
    // Room for one more connection and no more.
    const int limit = LimitLeaving(sim.Pid(), 1);
    const rlimit lowered{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ASSERT_EQ(prlimit(sim.Pid(), RLIMIT_NOFILE, &lowered, nullptr), 0);
    for (int i = 0; i < 2; ++i) {
        clients.push_back(std::make_unique<Client>(std::stoi(port)));
        ASSERT_TRUE(clients.back()->Connected());
    }
    ASSERT_FALSE(sim.WaitFor("TCP: (cannot accept a connection now: Too many open files)", 30000).empty())
        << [&] {
               std::string said;
               for (const std::string& line : sim.Lines()) said += line + "\n";
               return said;
           }();

    // A loop that polled the waiting connection again at once took most of a
    // core; waiting between tries takes next to nothing.
    const auto wallStart = std::chrono::steady_clock::now();
    const auto cpuStart = CpuTime(sim.Pid());
    while (std::chrono::steady_clock::now() - wallStart < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto cpu = CpuTime(sim.Pid()) - cpuStart;
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
    EXPECT_LT(cpu * 4, wall) << cpu.count() << " ms of CPU in " << wall.count() << " ms";

    clients[0]->Close();
    EXPECT_FALSE(sim.WaitFor("TCP: accepting connections again", 30000).empty());
    EXPECT_FALSE(sim.WaitFor("TCP: connection from", 30000).empty());
}

TEST(AcceptLimits, PastTheCapANewConnectionWaitsUntilOneEnds) {
    SimProcess sim({"--port", "0", "--no-search"});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)", 30000);
    ASSERT_FALSE(port.empty());
    constexpr int kCap = 64;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kCap; ++i) {
        clients.push_back(std::make_unique<Client>(std::stoi(port)));
        ASSERT_TRUE(clients.back()->Connected());
        ASSERT_FALSE(sim.WaitFor("TCP: connection from", 30000).empty()) << i;
    }
    clients.push_back(std::make_unique<Client>(std::stoi(port)));
    ASSERT_TRUE(clients.back()->Connected());
    // Lines come in order: had the last one been taken, its line would come
    // before this one, which would never come.
    ASSERT_FALSE(sim.WaitFor("TCP: 64 connections open; further ones wait until one ends", 30000).empty());
    clients[0]->Close();
    EXPECT_FALSE(sim.WaitFor("closed by the sender", 30000).empty());
    EXPECT_FALSE(sim.WaitFor("TCP: connection from", 30000).empty());
}

}  // namespace
}  // namespace kelvad::test
