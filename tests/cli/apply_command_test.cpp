// kelvad-printer apply against loopback printers: the bytes a profile puts on
// the wire, a fleet where some printers fail, the refusals that send nothing,
// the search, and Ctrl-C.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/cli_runner.h"
#include "tests/support/cli_call.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/run_program.h"
#include "tests/support/stand_in_printer.h"

namespace kelvad::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::CallCli;
using test::CliCall;

// Base, Wi-Fi (its key left out), heat time and one emulation row.
constexpr const char* kShopProfile =
    "[base]\ncode-page = CP437\nbaud-rate = 115200\n"
    "[wifi]\nssid = \"Shop\"\nsecurity = WPA-PSK/WPA2-PSK\nwpa-type = WPA2-PSK\n"
    "[heat-time]\nheat-time = 450\n"
    "[emulation]\npaper-width = 58mm\n";
// The bytes each page of kShopProfile must produce, in ToHex's spaced form. The Wi-Fi bytes are
// the ones expected with the key key1 that the tests supply.
constexpr const char* kShopBase = "1F 73 05 00 00 00 00 00 00 00 00 1F 72 00 1F 74 00";
constexpr const char* kShopWifi = "1F 77 04 53 68 6F 70 03 01 04 6B 65 79 31 00";
constexpr const char* kShopHeat = "1F 68 01 C2 01 1F 68 00 C2 01";
constexpr const char* kShopEmulation = "1F 1B 1F A4 53 50 5A A5 02 03 33";

// Base and heat time only: nothing to ask for.
constexpr const char* kSmallProfile = "[base]\nbuzzer = on\n[heat-time]\nheat-time = 800\n";
// The bytes for kSmallProfile's two pages. The Ethernet test reuses them because its base and
// heat-time sections are the same.
constexpr const char* kSmallBase = "1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00";
constexpr const char* kSmallHeat = "1F 68 01 20 03 1F 68 00 20 03";

// Each test gets a fresh folder made by mkdtemp, and the destructor removes it with everything in
// it.
class ApplyCommand : public testing::Test {
protected:
    ApplyCommand() {
        char pattern[] = "/tmp/kelvad-apply-XXXXXX";
        folder_ = ::mkdtemp(pattern);
    }
    ~ApplyCommand() override { fs::remove_all(folder_); }

    // A file of the same name is overwritten, which lets RefusalsSendNothing write case.profile
    // again for each case.
    std::string File(const std::string& name, const std::string& text) const {
        const fs::path path = folder_ / name;
        std::ofstream(path) << text;
        return path;
    }
    // The form that --link and the lines of a targets file take.
    static std::string Link(std::uint16_t port) { return "tcp://127.0.0.1:" + std::to_string(port); }

    fs::path folder_;
};

TEST_F(ApplyCommand, PutsEachPageOnTheWireAsItsOwnSend) {
    test::LoopbackPrinter printer;
    const std::string profile = File("shop.profile", kShopProfile);
    const std::string key = File("key", "key1\n");

    // The dry run prints each page's bytes and opens no connection. Its order is base, heat-time,
    // emulation, wifi, although the file lists wifi second.
    const CliCall dry = CallCli({"--dry-run", "apply", profile, "--key-file", key});
    ASSERT_EQ(dry.status, kExitSuccess) << dry.err;
    EXPECT_EQ(dry.out, std::string("base: ") + kShopBase + "\nheat-time: " + kShopHeat +
                           "\nemulation: " + kShopEmulation + "\nwifi: " + kShopWifi + "\n");
    EXPECT_EQ(printer.ConnectionCount(), 0u);

    // The key from standard input, as a shell loop would give it.
    const CliCall sent = CallCli({"--link", Link(printer.Port()), "apply", profile}, "key1\n");
    ASSERT_EQ(sent.status, kExitSuccess) << sent.err;
    // Each page arrives on a connection of its own, in the same order the dry run printed.
    const auto connections = printer.WaitForConnections(4);
    ASSERT_EQ(connections.size(), 4u);
    EXPECT_EQ(ToHex(connections[0]), kShopBase);
    EXPECT_EQ(ToHex(connections[1]), kShopHeat);
    EXPECT_EQ(ToHex(connections[2]), kShopEmulation);
    EXPECT_EQ(ToHex(connections[3]), kShopWifi);
    // Columns are padded to the widest entry; "-" in the failed-page and why columns marks a
    // printer that took every page.
    EXPECT_EQ(sent.out, "Printer                Pages taken                    Failed page  Why\n" +
                            Link(printer.Port()) +
                            "  base,heat-time,emulation,wifi  -            -\n"
                            "1 of 1 printer took every page.\n");
}

// A printer reached over TCP moves to its new address with the Ethernet page:
// every other page must reach it before that, whatever the file's order.
TEST_F(ApplyCommand, TheEthernetPageGoesLastSoTheOtherPagesReachTheOldAddress) {
    // The Ethernet section is second in the file, yet its bytes must arrive third, after base and
    // heat-time.
    test::LoopbackPrinter printer;
    const std::string profile = File("move.profile",
                                     "[base]\nbuzzer = on\n"
                                     "[ethernet]\nip = 10.0.0.9\nsubnet-mask = 255.0.0.0\ngateway = 10.0.0.1\n"
                                     "[heat-time]\nheat-time = 800\n");
    const CliCall sent = CallCli({"--link", Link(printer.Port()), "apply", profile});
    ASSERT_EQ(sent.status, kExitSuccess) << sent.err;
    const auto connections = printer.WaitForConnections(3);
    ASSERT_EQ(connections.size(), 3u);
    EXPECT_EQ(ToHex(connections[0]), kSmallBase);
    EXPECT_EQ(ToHex(connections[1]), kSmallHeat);
    EXPECT_EQ(ToHex(connections[2]), "1F 69 0A 00 00 09 1F 25 00 FF 00 00 00 1F 25 01 0A 00 00 01");
}

TEST_F(ApplyCommand, AFleetGoesOnPastPrintersThatRefuseOrStaySilent) {
    // Three printers that take pages, one port that refuses connections and one that stays silent.
    test::LoopbackPrinter good[3];
    test::RefusingPort refusing;
    test::UnansweredPort silent;
    // The targets file holds a comment line, an empty line and a link padded with spaces. Only the
    // five links must count as printers, in file order.
    const std::string targets = File("targets", "# the shop's printers\n" + Link(silent.Port()) + "\n" +
                                                    Link(good[0].Port()) + "\n\n" + Link(refusing.Port()) + "\n  " +
                                                    Link(good[1].Port()) + "  \n" + Link(good[2].Port()) + "\n");
    const std::string profile = File("small.profile", kSmallProfile);

    const auto started = Clock::now();
    // --jobs 2 lets two printers run at once; --printer-timeout 1 gives each printer one second.
    const CliCall table = CallCli({"apply", profile, "--targets", targets, "--jobs", "2", "--printer-timeout", "1"});
    const auto took = Clock::now() - started;
    EXPECT_EQ(table.status, kExitFailure) << table.err;
    // The silent printer fails after its time-out, not sooner and not much later.
    EXPECT_GE(took, std::chrono::milliseconds(900));
    EXPECT_LT(took, std::chrono::seconds(5));
    for (auto& printer : good) {
        const auto connections = printer.WaitForConnections(2);
        ASSERT_EQ(connections.size(), 2u);
        EXPECT_EQ(ToHex(connections[0]), kSmallBase);
        EXPECT_EQ(ToHex(connections[1]), kSmallHeat);
    }
    // One table row: the link, two spaces, then the remaining columns.
    const auto row = [&](std::uint16_t port, const std::string& rest) { return Link(port) + "  " + rest + "\n"; };
    // Rows follow the targets file, not the order in which printers finish. A printer that fails
    // at once has taken no pages, and its failed page is the first one, base.
    EXPECT_EQ(table.out, "Printer                Pages taken     Failed page  Why\n" +
                             row(silent.Port(), "-               base         Set fail: Connection timed out") +
                             row(good[0].Port(), "base,heat-time  -            -") +
                             row(refusing.Port(), "-               base         Set fail: Connection refused") +
                             row(good[1].Port(), "base,heat-time  -            -") +
                             row(good[2].Port(), "base,heat-time  -            -") +
                             "3 of 5 printers took every page.\n");

    // The built tool, as a configuration tool runs it.
    const test::ProgramRun json = test::RunProgram({std::string(KELVAD_BIN_DIR) + "/kelvad-printer", "apply", profile,
                                                    "--targets", targets, "--printer-timeout", "1", "--json"});
    EXPECT_EQ(json.status, kExitFailure) << json.err;
    // One printer's JSON object. Callers pass quoted strings or bare null, so the values go in as
    // given; mac is null for printers named in a targets file.
    const auto entry = [&](std::uint16_t port, bool ok, const char* taken, const char* failed, const char* message) {
        return "{\"printer\": \"" + Link(port) + "\", \"link\": \"" + Link(port) +
               "\", \"mac\": null, \"ok\": " + (ok ? "true" : "false") + ", \"pagesTaken\": " + taken +
               ", \"failedPage\": " + failed + ", \"message\": " + message + "}";
    };
    // The top-level ok is false as soon as any printer fails, and pages lists the profile's pages
    // in send order.
    EXPECT_EQ(json.out, "{\"ok\": false, \"pages\": [\"base\", \"heat-time\"], \"printers\": [\n " +
                            entry(silent.Port(), false, "[]", "\"base\"", "\"Set fail: Connection timed out\"") +
                            ",\n " + entry(good[0].Port(), true, "[\"base\", \"heat-time\"]", "null", "null") + ",\n " +
                            entry(refusing.Port(), false, "[]", "\"base\"", "\"Set fail: Connection refused\"") +
                            ",\n " + entry(good[1].Port(), true, "[\"base\", \"heat-time\"]", "null", "null") + ",\n " +
                            entry(good[2].Port(), true, "[\"base\", \"heat-time\"]", "null", "null") + "\n]}\n");
}

TEST_F(ApplyCommand, RefusalsSendNothing) {
    test::LoopbackPrinter first, second;
    const std::string both = File("targets", Link(first.Port()) + "\n" + Link(second.Port()) + "\n");
    // The same printer appears twice, with a comment line between, and the second entry is spelled
    // out by hand. The duplicate must be caught by the address it names.
    const std::string twice =
        File("twice", Link(first.Port()) + "\n#\ntcp://127.0.0.1:" + std::to_string(first.Port()) + "\n");
    const std::string small = File("small.profile", kSmallProfile);
    const std::string key = File("key", "key1\n");
    struct Case {
        std::string profile;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Each case gives a profile, extra arguments, the exit status and a piece of standard error.
    // Profile errors exit with kExitFailure; misused options exit with kExitUsage. heat-time 900
    // is refused where 450, 500 and 800 pass elsewhere. A fixed IP or MAC is refused for two
    // printers. --key-file is refused for a profile that has no Wi-Fi section.
    const std::vector<Case> cases = {
        {"[base]\ncolour = red\n", {"--targets", both}, kExitFailure, "Unknown field: Line 2, colour"},
        {"[heat-time]\nheat-time = 900\n", {"--targets", both}, kExitFailure, "Line 2, heat-time"},
        {"[heat-time]\nheat-time = 500\n[ethernet]\nip = 10.0.0.9\nsubnet-mask = 255.0.0.0\ngateway = 10.0.0.1\n",
         {"--targets", both},
         kExitFailure,
         "every printer would get the same address (2 printers)"},
        {"[ethernet]\nmac = 0.1.2.3.4.5\n", {"--targets", both}, kExitFailure, "the same address"},
        {kSmallProfile,
         {"--targets", twice},
         kExitFailure,
         "line 3: tcp://127.0.0.1:" + std::to_string(first.Port()) + " is the printer of line 1"},
        {kSmallProfile, {"--targets", both, "--link", Link(first.Port())}, kExitUsage, "only one of"},
        {kSmallProfile, {"--targets", both, "--timeout", "1"}, kExitUsage, "belong to --discover"},
        {kSmallProfile, {}, kExitUsage, "no printer"},
        {kSmallProfile, {"--targets", both, "--jobs", "0"}, kExitUsage, "--jobs"},
        {kSmallProfile, {"--targets", both, "--jobs", "257"}, kExitUsage, "--jobs"},
        {kSmallProfile, {"--targets", both, "--printer-timeout", "soon"}, kExitUsage, "--printer-timeout"},
        {kSmallProfile, {"--targets", both, "--key-file", key}, kExitUsage, "--key-file"},
        {"# nothing\n", {"--targets", both}, kExitFailure, "sets nothing"},
        {"[vxm]\ndevice-name = \"Till\"\n", {"--targets", both}, kExitFailure, "Please input pin"},
    };
    // The case's profile is written to case.profile each time, replacing the previous one.
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"apply", File("case.profile", c.profile)};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliCall call = CallCli(arguments);  // no PIN on standard input
        EXPECT_EQ(call.status, c.status) << c.profile << call.err;
        // Only part of the message is matched, so wording around it may change.
        EXPECT_NE(call.err.find(c.message), std::string::npos) << call.err;
        EXPECT_EQ(call.out, "") << c.profile;
    }
    // The pause gives a connection that should not have been made time to show up before the
    // counts are read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(first.ConnectionCount(), 0u);
    EXPECT_EQ(second.ConnectionCount(), 0u);

    // A fixed address to one printer is what it is for.
    const CliCall one = CallCli({"--link", Link(first.Port()), "apply",
                                 File("address.profile",
                                      "[ethernet]\nip = 10.0.0.9\nsubnet-mask = 255.0.0.0\n"
                                      "gateway = 10.0.0.1\n")});
    EXPECT_EQ(one.status, kExitSuccess) << one.err;
    EXPECT_EQ(ToHex(first.WaitForBytes()), "1F 69 0A 00 00 09 1F 25 00 FF 00 00 00 1F 25 01 0A 00 00 01");
}

// A stand-in that answers the search on loopback, its raw port behind it.
TEST_F(ApplyCommand, DiscoverAppliesToEveryPrinterThatAnswers) {
    // raw takes the pages. The StandInPrinter answers the search on its UDP port and sends its
    // reply to replyPort, giving the MAC, mask and gateway listed.
    test::LoopbackPrinter raw;
    const std::uint16_t replyPort = test::FreeUdpPort();
    test::StandInPrinter standIn("127.0.0.1", 0, replyPort,
                                 test::SearchReplyBytes({0, 26, 255, 1, 2, 3}, {255, 255, 255, 0}, {192, 168, 1, 1}));
    const std::vector<std::pair<std::string, std::string>> environment = {
        {"KELVAD_DISCOVERY_DESTINATION", "127.0.0.1:" + std::to_string(standIn.Port())},
        {"KELVAD_DISCOVERY_SOURCE_PORT", "0"},
        {"KELVAD_DISCOVERY_REPLY", "127.0.0.1:" + std::to_string(replyPort)},
        {"KELVAD_DISCOVERY_PRINTER_PORT", std::to_string(raw.Port())}};
    // setenv changes the whole process, so the same names are unset again at the end.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);

    const CliCall call = CallCli({"apply", File("small.profile", kSmallProfile), "--discover", "--timeout", "0.3",
                                  "--local", "127.0.0.1", "--json"});
    EXPECT_EQ(call.status, kExitSuccess) << call.err;
    // A discovered printer is named by its address and reports the MAC from its reply, unlike the
    // null of targets-file printers.
    EXPECT_EQ(call.out,
              "{\"ok\": true, \"pages\": [\"base\", \"heat-time\"], \"printers\": [\n {\"printer\": \"127.0.0.1\", "
              "\"link\": \"tcp://127.0.0.1:" +
                  std::to_string(raw.Port()) +
                  "\", \"mac\": \"00:1A:FF:01:02:03\", \"ok\": true, \"pagesTaken\": [\"base\", \"heat-time\"], "
                  "\"failedPage\": null, \"message\": null}\n]}\n");
    const auto connections = raw.WaitForConnections(2);
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(ToHex(connections[0]), kSmallBase);
    EXPECT_EQ(ToHex(connections[1]), kSmallHeat);

    // Nobody answering is a failure: nothing took the profile.
    setenv("KELVAD_DISCOVERY_DESTINATION", "127.0.0.1:9", 1);
    const CliCall none = CallCli(
        {"apply", File("small.profile", kSmallProfile), "--discover", "--timeout", "0.2", "--local", "127.0.0.1"});
    EXPECT_EQ(none.status, kExitFailure);
    EXPECT_EQ(none.err, "No printers answered.\n");
    for (const auto& [name, value] : environment) unsetenv(name.c_str());
}

TEST_F(ApplyCommand, CtrlCStopsEveryPrinterAndSaysSo) {
    test::UnansweredPort silent[2];
    test::LoopbackPrinter good;
    const std::string targets =
        File("targets", Link(silent[0].Port()) + "\n" + Link(silent[1].Port()) + "\n" + Link(good.Port()) + "\n");
    std::istringstream in;
    std::ostringstream out, err;
    // RunCli runs in this process with its own streams. The CancelFlag stands for Ctrl-C, which
    // the thread below sets.
    CancelFlag cancel;
    CliEnvironment env{in, out, err, std::nullopt};
    env.cancel = &cancel;
    // Ctrl-C comes while both workers wait on their silent printers: their
    // connects cannot be seen from here, so the press leaves them ample time
    // to start even on a loaded machine under the sanitizers, and still far
    // less than the 30 s a silent printer is given.
    std::thread pressed([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        cancel.Cancel();
    });
    const auto started = Clock::now();
    // With --jobs 2, both workers wait on the silent printers, so the good printer is still
    // waiting its turn when cancel comes.
    const int status = RunCli({"apply", File("small.profile", kSmallProfile), "--targets", targets, "--jobs", "2"},
                              CommandTable(), env);
    const auto took = Clock::now() - started;
    pressed.join();
    EXPECT_EQ(status, kExitFailure);
    // Just under the 1.5 s press, so the run must have lasted until Ctrl-C.
    EXPECT_GE(took, std::chrono::milliseconds(1450));
    EXPECT_LT(took, std::chrono::seconds(15));  // not the 30 s the silent printers would be given
    // The printer Ctrl-C kept from its turn has no failed page: nothing was tried.
    const std::string tried = "  -            base         Cancelled\n";
    const std::string kept = "  -            -            Cancelled\n";
    EXPECT_EQ(out.str(), "Printer                Pages taken  Failed page  Why\n" + Link(silent[0].Port()) + tried +
                             Link(silent[1].Port()) + tried + Link(good.Port()) + kept +
                             "0 of 3 printers took every page.\n");
    // Cancelling kept the good printer from ever being connected to.
    EXPECT_EQ(good.ConnectionCount(), 0u);
}

}  // namespace
}  // namespace kelvad::cli
