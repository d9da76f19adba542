// The search with the real broadcast: two network namespaces joined by a veth
// pair that this test creates (and always deletes). The command line searches
// from one with the default destination 255.255.255.255:3000; a stand-in
// printer answers from the other. Nothing reaches this machine's own network.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "tests/support/prerequisite.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace {

using kelvad::test::ProgramRun;
using kelvad::test::RunProgram;

std::string IpTool() {
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return {};
}

// Two namespaces, "a" at 10.N.M.1 and "b" at 10.N.M.2 on one veth pair,
// created inside the namespaces, so the host's interfaces are never touched.
class NamespacePair {
public:
    NamespacePair() {
        std::random_device random;
        const unsigned tag = (static_cast<unsigned>(getpid()) * 7919u + random()) % 60000u;
        a_ = "kvd-a-" + std::to_string(tag);
        b_ = "kvd-b-" + std::to_string(tag);
        subnet_ = "10." + std::to_string(tag % 250 + 1) + "." + std::to_string(random() % 250 + 1) + ".";
        const std::string vethA = "kvda" + std::to_string(tag), vethB = "kvdb" + std::to_string(tag);
        // Where "ip netns" cannot work at all (a chroot whose root is not a
        // mount point, a container without the right to mount), the first
        // namespace is not made: that is a missing prerequisite, not a fault.
        created_ = Ip({"netns", "add", a_});
        ok_ = created_ && Ip({"netns", "add", b_}) &&
              Ip({"-n", a_, "link", "add", vethA, "type", "veth", "peer", "name", vethB, "netns", b_}) &&
              Ip({"-n", a_, "addr", "add", subnet_ + "1/24", "dev", vethA}) &&
              Ip({"-n", b_, "addr", "add", subnet_ + "2/24", "dev", vethB}) &&
              Ip({"-n", a_, "link", "set", vethA, "up"}) && Ip({"-n", b_, "link", "set", vethB, "up"}) &&
              Ip({"-n", a_, "link", "set", "lo", "up"}) && Ip({"-n", b_, "link", "set", "lo", "up"}) &&
              // The broadcast from an unbound socket follows the default route.
              Ip({"-n", a_, "route", "add", "default", "dev", vethA});
    }
    ~NamespacePair() {
        if (!created_) return;
        // Deleting a namespace deletes its end of the veth pair, and so the pair.
        Ip({"netns", "del", a_});
        Ip({"netns", "del", b_});
    }
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    bool Created() const { return created_; }
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    const std::string& A() const { return a_; }
    const std::string& B() const { return b_; }
    std::string Address(int host) const { return subnet_ + std::to_string(host); }

private:
    bool Ip(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), IpTool());
        ProgramRun run = RunProgram(arguments, {}, std::chrono::seconds(10));
        if (run.status != 0 && error_.empty()) error_ = arguments[1] + " " + arguments[2] + ": " + run.err;
        return run.status == 0;
    }

    std::string a_, b_, subnet_, error_;
    bool created_ = false;
    bool ok_ = false;
};

// The stand-in printer running in a namespace until destroyed (at most 20 s).
class StandInProcess {
public:
    explicit StandInProcess(const std::string& ns) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<std::string> args = {
            IpTool(), "netns", "exec", ns, std::string(KELVAD_BIN_DIR) + "/kelvad-stand-in-printer", "--seconds", "20"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = out[0];
    }
    ~StandInProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (output_ >= 0) close(output_);
    }
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    // Waits (at most 10 s) for its "ready".
    bool WaitReady() {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && text.find("ready\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{output_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[64];
            const ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0) return false;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text.find("ready\n") != std::string::npos;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

ProgramRun DiscoverIn(const std::string& ns, const std::vector<std::string>& options) {
    std::vector<std::string> args = {
        IpTool(),   "netns",  "exec",      ns, std::string(KELVAD_BIN_DIR) + "/kelvad-printer",
        "discover", "--json", "--timeout", "2"};
    args.insert(args.end(), options.begin(), options.end());
    // The defaults, whatever the calling environment says.
    return RunProgram(args,
                      {"KELVAD_DISCOVERY_DESTINATION=", "KELVAD_DISCOVERY_SOURCE_PORT=", "KELVAD_DISCOVERY_REPLY="},
                      std::chrono::seconds(20));
}

TEST(DiscoveryNamespaces, ThePrinterInTheOtherNamespaceAnswersTheBroadcast) {
    KELVAD_REQUIRE(kelvad::test::IsRoot(), "creating network namespaces needs root");
    KELVAD_REQUIRE(!IpTool().empty(), "the ip tool (iproute2) is not installed");
    NamespacePair namespaces;
    KELVAD_REQUIRE(namespaces.Created(), "ip netns cannot create a network namespace here: " << namespaces.Error());
    ASSERT_TRUE(namespaces.Ok()) << namespaces.Error();
    StandInProcess printer(namespaces.B());
    ASSERT_TRUE(printer.WaitReady());

    const std::string listed = "[\n {\"mac\": \"0-26-255-1-2-3\", \"macHex\": \"00:1A:FF:01:02:03\", \"ip\": \"" +
                               namespaces.Address(2) +
                               "\", \"subnetMask\": \"255.255.255.0\", \"gateway\": \"10.0.0.254\"}\n]\n";
    // From the interface's address, and from any address (a veth is no
    // physical adapter, so the page's lookup leaves the source open).
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--local", namespaces.Address(1)}, std::vector<std::string>{}}) {
        ProgramRun run = DiscoverIn(namespaces.A(), options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, listed) << (options.empty() ? "without --local" : "with --local");
    }
}

}  // namespace
