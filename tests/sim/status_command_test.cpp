// kelvad-printer status against the virtual printer in each state it can
// play, over TCP and its serial pty, and against printers that never answer.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/sim/sim_process.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/run_program.h"
#include "tests/support/stand_in_printer.h"

namespace kelvad::test {
namespace {

// Runs the kelvad-printer tool's status command against simulator processes, a silent loopback
// printer and a link that cannot read. It checks the exit code and the table, JSON and Prometheus
// output. Cli puts the tool's path in front of the arguments and runs it with a 30 second limit.
// Each test starts its own simulators with the state flags it needs and reads the ports they chose
// back from their logs. The exit codes expected are 0 ready, 3 attention soon, 4 cannot print, 1
// when no status can be read and 2 for usage mistakes.
ProgramRun Cli(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    arguments.insert(arguments.begin(), std::string(KELVAD_BIN_DIR) + "/kelvad-printer");
    return RunProgram(arguments, environment, std::chrono::seconds(30));
}

// One simulator state: the flags that put it there, the words the table shows, the JSON state name
// and the exit code the tool returns for it.
struct StateCase {
    std::vector<std::string> simOptions;
    std::string words;
    std::string state;
    int exit;
};

// Built once on the first call and returned by reference, so the loop reads a vector that lives
// until the program ends.
const std::vector<StateCase>& States() {
    static const std::vector<StateCase> cases = {
        {{}, "ready", "ready", 0},
        {{"--paper-near-end"}, "paper near end", "attention_soon", 3},
        {{"--paper-out"}, "offline, paper end", "cannot_print", 4},
        {{"--cover-open"}, "offline, cover open", "cannot_print", 4},
        {{"--offline"}, "offline", "cannot_print", 4},
    };
    return cases;
}

TEST(StatusCommand, EachStateOfTheVirtualPrinterOverTcp) {
    for (const StateCase& c : States()) {
        std::vector<std::string> options = {"--port", "0", "--no-search"};
        options.insert(options.end(), c.simOptions.begin(), c.simOptions.end());
        SimProcess sim(options);
        // The port the simulator chose is read from its log; an empty string means it never logged
        // one.
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        ASSERT_FALSE(port.empty());
        const std::string link = "tcp://127.0.0.1:" + port;

        const ProgramRun table = Cli({"--link", link, "status"});
        EXPECT_EQ(table.status, c.exit) << c.words << table.err;
        // The header is padded to line up with the row. "Printer" is 7 characters, and
        // link.size()-5 spaces follow it, so the header is link.size()+2 wide, the link plus its
        // two spaces. With no MAC known the row shows "-" and four spaces, as wide as "MAC  ".
        EXPECT_EQ(table.out, "Printer" + std::string(link.size() - 5, ' ') + "MAC  Status\n" + link + "  -    " +
                                 c.words + "\n");

        const ProgramRun json = Cli({"--link", link, "status", "--json"});
        EXPECT_EQ(json.status, c.exit);
        EXPECT_NE(json.out.find("\"state\": \"" + c.state + "\""), std::string::npos) << json.out;

        const ProgramRun metrics = Cli({"--link", link, "status", "--format", "prometheus"});
        EXPECT_EQ(metrics.status, c.exit);
        // The up gauge is 1 in every state of the loop, cannot-print included, and the mac label
        // is empty, matching the "-" in the table.
        EXPECT_NE(metrics.out.find("kelvad_printer_up{printer=\"" + link + "\",mac=\"\"} 1\n"), std::string::npos)
            << metrics.out;
    }
}

TEST(StatusCommand, TheSerialPtyAnswersToo) {
    SimProcess sim({"--port", "0", "--no-search", "--pty", "--paper-out"});
    const std::string pty = sim.WaitFor("Serial: (/dev/\\S+)");
    ASSERT_FALSE(pty.empty());
    // A serial link is written as serial: followed by the pty path the simulator logged.
    const ProgramRun run = Cli({"--link", "serial:" + pty, "status", "--json"});
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.out.find("\"paper_end\": true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"cover_open\": false"), std::string::npos) << run.out;
}

TEST(StatusCommand, APrinterThatNeverAnswersIsNoStatusAnswerWithinTheWait) {
    LoopbackPrinter silent(LoopbackPrinter::Behaviour::StaySilent);
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run =
        Cli({"--link", "tcp://127.0.0.1:" + std::to_string(silent.Port()), "status", "--wait", "0.5"});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("no status answer"), std::string::npos) << run.out;
    // Generous: the point is that it ends near its wait, not at a send time-out.
    EXPECT_LT(took, std::chrono::seconds(10));
}

TEST(StatusCommand, LinksThatCannotReadAndMistakes) {
    const ProgramRun queue = Cli({"--link", "cups:receipts", "status"});
    EXPECT_EQ(queue.status, 1);
    EXPECT_EQ(queue.err, "kelvad-printer: This link cannot read the printer's status\n");
    // Each must be refused as a usage mistake with exit 2: no link, an unknown format, a zero or
    // non-numeric wait, --jobs or --discover next to a single link, and --json together with
    // --format.
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"status"},
             {"--link", "tcp://127.0.0.1", "status", "--format", "xml"},
             {"--link", "tcp://127.0.0.1", "status", "--wait", "0"},
             {"--link", "tcp://127.0.0.1", "status", "--wait", "nan"},
             {"--link", "tcp://127.0.0.1", "status", "--jobs", "4"},
             {"--link", "tcp://127.0.0.1", "status", "--discover"},
             {"--link", "tcp://127.0.0.1", "status", "--json", "--format", "table"},
         }) {
        EXPECT_EQ(Cli(wrong).status, 2) << wrong.back();
    }
    // A dry run needs no link and prints the status request bytes that printer_status_test expects
    // of kStatusRequest.
    const ProgramRun dry = Cli({"--dry-run", "status"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.out, "10 04 01 10 04 02 10 04 03 10 04 04\n");
}


TEST(StatusCommand, EveryPrinterTheSearchFinds) {
    const std::string searchPort = std::to_string(FreeUdpPort());
    const std::string replyPort = std::to_string(FreeUdpPort());
    const std::string rawPort = std::to_string(FreeTcpPort());
    // Three printers in three different states, so the exit code and each printer's severity can
    // be told apart.
    const std::vector<std::vector<std::string>> states = {{}, {"--paper-near-end"}, {"--cover-open"}};
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::vector<std::string> options = {"--bind",        "127.0.3." + std::to_string(i + 1),
                                            "--port",        rawPort,
                                            "--search-bind", "127.255.255.255",
                                            "--search-port", searchPort,
                                            "--reply-port",  replyPort,
                                            "--mac",         "02:00:00:00:03:0" + std::to_string(i + 1)};
        options.insert(options.end(), states[i].begin(), states[i].end());
        // The vector of unique_ptr keeps every simulator running until the test returns.
        sims.push_back(std::make_unique<SimProcess>(options));
        ASSERT_FALSE(sims.back()->WaitFor("answering on UDP 127\\.255\\.255\\.255").empty());
    }
    const std::vector<std::string> environment = {
        "KELVAD_DISCOVERY_DESTINATION=127.255.255.255:" + searchPort, "KELVAD_DISCOVERY_SOURCE_PORT=0",
        "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + replyPort, "KELVAD_DISCOVERY_PRINTER_PORT=" + rawPort};
    const ProgramRun run =
        Cli({"status", "--discover", "--timeout", "1", "--local", "127.0.0.1", "--format", "prometheus"}, environment);
    EXPECT_EQ(run.status, 4) << run.err;  // the worst: the printer with its cover open
    for (const auto& [address, severity] : std::vector<std::pair<std::string, int>>{
             {"127.0.3.1", 0}, {"127.0.3.2", 1}, {"127.0.3.3", 2}}) {
        const std::string labels = "printer=\"" + address + "\",mac=\"02:00:00:00:03:0" + address.substr(8) + "\"";
        EXPECT_NE(run.out.find("kelvad_printer_severity{" + labels + "} " + std::to_string(severity) + "\n"),
                  std::string::npos)
            << run.out;
    }
}

}  // namespace
}  // namespace kelvad::test
