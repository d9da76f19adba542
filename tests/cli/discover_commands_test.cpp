// discover, reboot and netparams against a stand-in printer on loopback.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/cli_call.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/reply_flood.h"
#include "tests/support/run_program.h"
#include "tests/support/stand_in_printer.h"

namespace kelvad {
namespace {

// A stand-in answering on loopback, a raw port behind it, and the variables
// that point the command line at both.
class DiscoverCommands : public testing::Test {
protected:
    DiscoverCommands()
        : replyPort_(test::FreeUdpPort()),
          standIn_("127.0.0.1", 0, replyPort_,
                   test::SearchReplyBytes({0, 26, 255, 1, 2, 3}, {255, 255, 255, 0}, {192, 168, 1, 1})) {
        // The body runs after every member is built, so rawPort_.Port() is ready here even though
        // rawPort_ is declared after standIn_. Source port 0 leaves the CLI's own UDP port to the
        // system.
        environment_ = {{"KELVAD_DISCOVERY_DESTINATION", "127.0.0.1:" + std::to_string(standIn_.Port())},
                        {"KELVAD_DISCOVERY_SOURCE_PORT", "0"},
                        {"KELVAD_DISCOVERY_REPLY", "127.0.0.1:" + std::to_string(replyPort_)},
                        {"KELVAD_DISCOVERY_PRINTER_PORT", std::to_string(rawPort_.Port())}};
        // The third argument 1 overwrites any value already in the process environment.
        for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
    }
    ~DiscoverCommands() override {
        // Unsets by name, so the values that single tests change with setenv (destination and
        // printer port) are cleared too and never reach the next test.
        for (const auto& [name, value] : environment_) unsetenv(name.c_str());
    }
    // The same settings as NAME=VALUE strings, handed to RunProgram for the built program.
    std::vector<std::string> ProgramEnvironment() const {
        std::vector<std::string> list;
        for (const auto& [name, value] : environment_) list.push_back(name + "=" + value);
        return list;
    }

    // The UDP port that the search replies are sent to.
    std::uint16_t replyPort_;
    // Answers the CLI's search and records each request it gets.
    test::StandInPrinter standIn_;
    // Takes the TCP connections that reboot and netparams open once the search has found the
    // printer; its connections add up over a whole test.
    test::LoopbackPrinter rawPort_;
    // Name and value pairs, kept so the destructor and ProgramEnvironment see exactly what the
    // constructor set.
    std::vector<std::pair<std::string, std::string>> environment_;
};

TEST_F(DiscoverCommands, DiscoverListsTheStandInAsTableAndJson) {
    test::CliCall table = test::CallCli({"discover", "--timeout", "0.3", "--local", "127.0.0.1"});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out,
              "MAC Address     MAC (hex)          IP Address  Subnet Mask    GateWay\n"
              "0-26-255-1-2-3  00:1A:FF:01:02:03  127.0.0.1   255.255.255.0  192.168.1.1\n");
    // After the call the search request must be on record; the hex compares it byte for byte, and
    // its source must be the --local address.
    ASSERT_TRUE(standIn_.WaitForRequests(1, 1000));
    EXPECT_EQ(ToHex(standIn_.Requests()[0].bytes), "4B 56 53 45 41 52 43 48 00");
    EXPECT_EQ(standIn_.Requests()[0].sourceAddress, "127.0.0.1");

    // The built tool, as the README shows it.
    test::ProgramRun json = test::RunProgram({std::string(KELVAD_BIN_DIR) + "/kelvad-printer", "discover", "--timeout",
                                              "2", "--json", "--local", "127.0.0.1"},
                                             ProgramEnvironment());
    // The separate program gets the settings only through ProgramEnvironment and must list the
    // same printer as the one entry of a JSON array.
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "[\n {\"mac\": \"0-26-255-1-2-3\", \"macHex\": \"00:1A:FF:01:02:03\", \"ip\": \"127.0.0.1\", "
              "\"subnetMask\": \"255.255.255.0\", \"gateway\": \"192.168.1.1\"}\n]\n");
}

TEST_F(DiscoverCommands, NoPrinterIsStillSuccess) {
    setenv("KELVAD_DISCOVERY_DESTINATION", "127.0.0.1:9", 1);  // nobody answers there
    test::CliCall call = test::CallCli({"discover", "--timeout", "0.2", "--local", "127.0.0.1"});
    // No answer is no error: status 0, nothing on standard output and the notice on standard error
    // only; with --json the output is an empty array.
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.out, "");
    EXPECT_EQ(call.err, "No printers answered.\n");
    call = test::CallCli({"discover", "--timeout", "0.2", "--local", "127.0.0.1", "--json"});
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.out, "[]\n");
}

TEST_F(DiscoverCommands, RebootAndNetParamsReachThePrinterByIpOrMac) {
    struct Case {
        std::vector<std::string> arguments;
        const char* bytes;
    };
    const Case cases[] = {
        {{"reboot", "--printer", "127.0.0.1"}, "1C 52"},
        {{"netparams", "--printer", "00:1a:ff:01:02:03"},
         "1F 70 00 00 00 1F 6D 00 1A FF 01 02 03 1F 69 7F 00 00 01 1F 25 00 FF FF FF 00 1F 25 01 C0 A8 01 01"},
        {{"netparams", "--printer", "0-26-255-1-2-3", "--ip", "10.0.0.9", "--mask", "255.0.0.0", "--gateway",
          "10.0.0.1", "--mac", "2-3-4-5-6-7", "--duplex", "10Mbps Half Duplex"},
         "1F 70 01 00 00 1F 6D 02 03 04 05 06 07 1F 69 0A 00 00 09 1F 25 00 FF 00 00 00 1F 25 01 0A 00 00 01"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto arguments = cases[i].arguments;
        // A short search time-out keeps each case quick; --local makes the search leave from
        // loopback.
        arguments.insert(arguments.end(), {"--timeout", "0.3", "--local", "127.0.0.1"});
        test::CliCall call = test::CallCli(arguments);
        ASSERT_EQ(call.status, 0) << call.err;
        // rawPort_ keeps every connection of this test, so case i waits for i + 1 in all and
        // checks only the newest one.
        const auto connections = rawPort_.WaitForConnections(i + 1);
        ASSERT_EQ(connections.size(), i + 1);
        EXPECT_EQ(ToHex(connections[i]), cases[i].bytes) << arguments[0];
    }
}

TEST_F(DiscoverCommands, MistakesAndUnknownPrintersSendNothing) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"netparams", "--printer", "127.0.0.1", "--mac", "1-2-3"}, 2, "--mac: \"1-2-3\" is not a MAC address"},
        {{"netparams", "--printer", "127.0.0.1", "--ip", "10.0.0"}, 2, "--ip: \"10.0.0\" is not a dotted"},
        {{"netparams", "--printer", "127.0.0.1", "--duplex", "fast"}, 2, "fast"},
        {{"reboot"}, 2, "--printer IP|MAC is needed"},
        {{"reboot", "--printer", "127.0.0.9"}, 1, "no printer answered the search as 127.0.0.9"},
        {{"discover", "--timeout", "soon"}, 2, "--timeout: \"soon\""},
        {{"discover", "--timeout", ""}, 2, "--timeout: \"\" is not a number of seconds from 0 to 600"},
        {{"discover", "--timeout", "-1"}, 2, "--timeout: \"-1\""},
        {{"discover", "--timeout", "600.5"}, 2, "--timeout: \"600.5\""},
        {{"discover", "--timeout", "1e9"}, 2, "--timeout: \"1e9\""},
        {{"discover", "--timeout", "nan"}, 2, "--timeout: \"nan\""},
        {{"discover", "--timeout", "inf"}, 2, "--timeout: \"inf\""},
        {{"discover", "--timeout", "0x10"}, 2, "--timeout: \"0x10\""},
        {{"discover", "--timeout", " 1"}, 2, "--timeout: \" 1\""},
        {{"discover", "--timeout", "1..2"}, 2, "--timeout: \"1..2\""},
        {{"discover", "--timeout", "."}, 2, "--timeout: \".\""},
        {{"discover", "--local", "::1"}, 2, "--local: \"::1\" is not a dotted IPv4 address"},
        {{"discover", "--local", "printer"}, 2, "--local: \"printer\""},
        {{"discover", "--local", ""}, 2, "--local: \"\""},
        {{"discover", "--timeout", "0"}, 0, ""},
        {{"discover", "--timeout", ".5"}, 0, ""},
    };
    // The defaults are added only when a case does not give the option itself, so the cases about
    // --local or --timeout keep their own bad value.
    for (const Case& c : cases) {
        auto arguments = c.arguments;
        if (std::find(arguments.begin(), arguments.end(), "--local") == arguments.end()) {
            arguments.insert(arguments.end(), {"--local", "127.0.0.1"});
        }
        if (std::find(arguments.begin(), arguments.end(), "--timeout") == arguments.end()) {
            arguments.insert(arguments.end(), {"--timeout", "0.2"});
        }
        test::CliCall call = test::CallCli(arguments);
        EXPECT_EQ(call.status, c.status) << arguments[0] << ": " << call.err;
        // Only part of each message is checked: the wording that names the bad value, not the
        // whole line.
        EXPECT_NE(call.err.find(c.err), std::string::npos) << call.err;
    }
    // The dry run searches but leaves the printer alone.
    test::CliCall dry =
        test::CallCli({"--dry-run", "reboot", "--printer", "127.0.0.1", "--timeout", "0.3", "--local", "127.0.0.1"});
    // The dry run still searches, then prints the reboot bytes instead of sending them.
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "1C 52\n");
    // rawPort_ counts every connection of this test, so zero also shows that none of the refused
    // cases above reached the printer.
    EXPECT_EQ(rawPort_.ConnectionCount(), 0u);
}

TEST_F(DiscoverCommands, AnUnreachablePrinterIsThePagesMessage) {
    test::RefusingPort refusing;
    // A port that refuses connections takes the place of rawPort_; the search still succeeds, so
    // the failure comes at the send, with the system's error text after the message.
    setenv("KELVAD_DISCOVERY_PRINTER_PORT", std::to_string(refusing.Port()).c_str(), 1);
    test::CliCall call =
        test::CallCli({"reboot", "--printer", "127.0.0.1", "--timeout", "0.3", "--local", "127.0.0.1"});
    EXPECT_EQ(call.status, 1);
    EXPECT_EQ(call.err, "kelvad-printer: Send data to printer fail.: Connection refused\n");
}

// Replies as fast as two threads send them, from several loopback addresses: discover
// still ends at its time-out (before the flood does), and lists each source
// address and MAC once.
TEST_F(DiscoverCommands, AFloodOfRepliesListsEachPrinterOnce) {
    setenv("KELVAD_DISCOVERY_DESTINATION", "127.0.0.1:9", 1);  // only the flood answers
    // Three source addresses times two MACs make six distinct printers, each of them repeated over
    // and over.
    test::ReplyFlood flood(replyPort_, {.sources = 3, .macs = 2});
    flood.WaitForSent(10'000);
    const test::CliCall call = test::CallCli({"discover", "--timeout", "1", "--local", "127.0.0.1"});
    // Still flooding after discover returned shows that discover stopped on its own one-second
    // time-out and not because the replies ceased.
    EXPECT_TRUE(flood.Flooding()) << "discover outlasted the flood";
    flood.Stop();
    ASSERT_EQ(call.status, 0) << call.err;
    std::istringstream rows(call.out);
    std::set<std::string> distinct;
    std::size_t lines = 0;
    // Lines and distinct lines are counted apart: a printer listed twice would raise the first
    // count but not the second.
    for (std::string line; std::getline(rows, line); ++lines) distinct.insert(line);
    EXPECT_EQ(lines, 1u + 3 * 2) << call.out;  // the heading and six printers
    EXPECT_EQ(distinct.size(), lines);
    EXPECT_NE(call.out.find("0-26-255-0-0-1  00:1A:FF:00:00:01  127.0.0.3   255.255.255.0  127.0.0.1\n"), std::string::npos)
        << call.out;
}

// Ctrl-C ends a long wait for replies at once, and reaches the send: a
// printer that keeps the connection open after taking the command no longer
// holds the command line for the whole reply time-out.
TEST_F(DiscoverCommands, CtrlCEndsTheWaitAndTheSend) {
    // Takes the command but never confirms it, so reboot would otherwise wait out its reply
    // time-out.
    test::LoopbackPrinter silent(test::LoopbackPrinter::Behaviour::StaySilent);
    setenv("KELVAD_DISCOVERY_PRINTER_PORT", std::to_string(silent.Port()).c_str(), 1);
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {{"discover", "--timeout", "600"}, 1, "kelvad-printer: Cancelled\n"},
        // Sent, but not yet confirmed by the printer: the cancel is no success.
        {{"reboot", "--printer", "127.0.0.1", "--timeout", "0.3"}, 1, "kelvad-printer: Cancelled\n"},
    };
    for (const Case& c : cases) {
        auto arguments = c.arguments;
        arguments.insert(arguments.end(), {"--local", "127.0.0.1"});
        // RunCli runs in this thread with a CancelFlag that the second thread sets after one
        // second, as the operator's Ctrl-C would.
        CancelFlag ctrlC;
        std::istringstream in;
        std::ostringstream out, err;
        cli::CliEnvironment env{in, out, err, std::nullopt};
        env.cancel = &ctrlC;
        const auto start = std::chrono::steady_clock::now();
        std::thread operator_([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            ctrlC.Cancel();
        });
        const int status = cli::RunCli(arguments, cli::CommandTable(), env);
        const auto took = std::chrono::steady_clock::now() - start;
        operator_.join();
        EXPECT_EQ(status, c.status) << arguments[0] << ": " << err.str();
        EXPECT_EQ(err.str(), c.err);
        // At least 900 ms shows the command waited until the cancel; under 3 s shows the cancel,
        // not the 600 s discover time-out or the reply wait, ended it.
        EXPECT_GE(took, std::chrono::milliseconds(900));
        EXPECT_LT(took, std::chrono::seconds(3)) << arguments[0];
    }
    // The printer had the whole command before the cancel ended the wait for its confirmation.
    EXPECT_EQ(ToHex(silent.WaitForBytes()), "1C 52");
}

}  // namespace
}  // namespace kelvad
