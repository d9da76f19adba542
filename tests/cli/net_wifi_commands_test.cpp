// net and wifi commands of kelvad-printer, run in-process: the bytes of a dry
// run, the refusals with the pages' messages, and a Wi-Fi key that only ever
// comes from standard input or a key file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_runner.h"
#include "tests/support/cli_call.h"
#include "tests/support/loopback_printer.h"

namespace kelvad::cli {
namespace {

using test::CallCli;
using test::CliCall;

// One dry-run case holds the words after --dry-run, the text fed to standard input, and the hex
// line expected on standard output.
struct DryRun {
    std::vector<std::string> arguments;
    std::string input;
    const char* bytes;
};

// Each case runs with --dry-run placed first, so the command prints its bytes instead of sending
// them. A case passes only on kExitSuccess and output equal to its hex text plus one newline.
void ExpectDryRuns(const std::vector<DryRun>& cases) {
    for (const DryRun& c : cases) {
        std::vector<std::string> arguments{"--dry-run"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliCall run = CallCli(arguments, c.input);
        EXPECT_EQ(run.status, kExitSuccess) << testing::PrintToString(c.arguments) << run.err;
        EXPECT_EQ(run.out, std::string(c.bytes) + "\n") << testing::PrintToString(c.arguments);
    }
}

// One refusal case holds the arguments, the standard input, the expected exit status and a piece
// of text the error output must contain.
struct Refusal {
    std::vector<std::string> arguments;
    std::string input;
    int status;
    const char* message;
};

// A refusal must leave standard output empty. The message is searched for inside standard error
// rather than matched whole, so text around it may differ.
void ExpectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        std::vector<std::string> arguments{"--dry-run"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliCall run = CallCli(arguments, c.input);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.out, "") << testing::PrintToString(c.arguments);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << testing::PrintToString(c.arguments) << run.err;
    }
}

// With no options, each of net ip, mac, duplex and dhcp builds its command from default values,
// and options given replace those values. In "1..3.4.5.6" the empty field between the dots is
// expected as 00. Duplex takes a listed name in any case or an index written as #N.
TEST(NetCommands, DryRunBytes) {
    ExpectDryRuns({
        {{"net", "ip"}, "", "1F 69 C0 A8 01 57 1F 25 00 FF FF FF 00 1F 25 01 C0 A8 01 01"},
        {{"net", "ip", "--ip", "10.1.2.3", "--subnet-mask=255.0.0.0", "--gateway", "10.0.0.254"},
         "",
         "1F 69 0A 01 02 03 1F 25 00 FF 00 00 00 1F 25 01 0A 00 00 FE"},
        {{"net", "mac"}, "", "1F 6D 00 00 00 00 00 00"},
        {{"net", "mac", "--mac", "0.17.34.51.68.255"}, "", "1F 6D 00 11 22 33 44 FF"},
        {{"net", "mac", "--mac", "1..3.4.5.6"}, "", "1F 6D 01 00 03 04 05 06"},
        {{"net", "duplex"}, "", "1F 70 01 01 01"},
        {{"net", "duplex", "--duplex-mode", "10mbps half duplex"}, "", "1F 70 01 00 00"},
        {{"net", "duplex", "--duplex-mode", "#4"}, "", "1F 70 00 00 00"},
        {{"net", "dhcp"}, "", "1F 62 44 00"},
        {{"net", "dhcp", "--dhcp", "ENABLE"}, "", "1F 62 44 01"},
    });
}

// A byte above 255, four digits or letters fails with kExitFailure and the page's message. A text
// that is not six dot-separated fields, such as a colon-separated MAC or only five fields, is a
// usage error. Duplex and dhcp refuse names outside their lists, and the message quotes the
// accepted names.
TEST(NetCommands, Refusals) {
    ExpectRefusals({
        {{"net", "mac", "--mac", "0.0.300.0.0.0"},
         "",
         kExitFailure,
         "Please input each MAC byte as a number from 0 to 255"},
        {{"net", "mac", "--mac", "0.0.0.0.0.1234"},
         "",
         kExitFailure,
         "Please input each MAC byte as a number from 0 to 255"},
        {{"net", "mac", "--mac", "0.0.0.0.0.ab"},
         "",
         kExitFailure,
         "Please input each MAC byte as a number from 0 to 255"},
        // A hexadecimal MAC would be read as other bytes: refused as a whole.
        {{"net", "mac", "--mac", "00:11:22:33:44:55"}, "", kExitUsage, "is not six decimal bytes"},
        {{"net", "mac", "--mac", "1.2.3.4.5"}, "", kExitUsage, "is not six decimal bytes"},
        {{"net", "ip", "--ip", "192.168.1.256"}, "", kExitUsage, "is not a dotted IPv4 address"},
        {{"net", "ip", "--gateway", "printer.local"}, "", kExitUsage, "is not a dotted IPv4 address"},
        {{"net", "duplex", "--duplex-mode", "5"}, "", kExitUsage, "\"Auto Detect\""},
        {{"net", "dhcp", "--dhcp", "on"}, "", kExitUsage, "\"Disable\", \"Enable\""},
    });
}

// Security names match loosely: "open" and the page's "OPEN(No Keys)" both work, as do "wpa" and
// "WPA-PSK/WPA2-PSK". Open networks read no input. The other security types take their key from a
// line of standard input, which ends either in \n or \r\n. The tkip case must give the same bytes
// as the TPIK case.
TEST(WifiCommand, DryRunBytes) {
    ExpectDryRuns({
        {{"wifi", "--ssid", "Shop", "--security", "open"}, "", "1F 77 04 53 68 6F 70 00 00 00 00"},
        {{"wifi", "--ssid", "Shop", "--security", "OPEN(No Keys)", "--mode", "ap"},
         "",
         "1F 77 04 53 68 6F 70 00 00 00 01"},
        {{"wifi", "--ssid", "Shop", "--security", "wpa-psk/wpa2-psk", "--wpa-type", "WPA2-PSK", "--encryption", "TPIK",
          "--mode", "AP"},
         "k2\n",
         "1F 77 04 53 68 6F 70 03 00 02 6B 32 01"},
        // The usual spelling of the cipher names the page's "TPIK".
        {{"wifi", "--ssid", "Shop", "--security", "wpa", "--wpa-type", "WPA2-PSK", "--encryption", "tkip", "--mode",
          "AP"},
         "k2\n",
         "1F 77 04 53 68 6F 70 03 00 02 6B 32 01"},
        {{"wifi", "--ssid", "Shop", "--security", "wpa"},
         "pass1234\n",
         "1F 77 04 53 68 6F 70 02 01 08 70 61 73 73 31 32 33 34 00"},
        {{"wifi", "--ssid", "Shop", "--security", "WEP", "--wep-type", "share"},
         "abcde\r\n",
         "1F 77 04 53 68 6F 70 01 00 05 61 62 63 64 65 00"},
        // No security given: built as WEP, as the page with no radio button chosen.
        {{"wifi", "--ssid", "Shop"}, "K\n", "1F 77 04 53 68 6F 70 00 01 01 4B 00"},
    });
}

// An empty SSID, an empty key line and missing key input each fail with the page's message. An
// SSID or key of 256 bytes, one past the 255 limit, fails the same way. An unknown security name,
// or a key file given for an open network, is a usage error.
TEST(WifiCommand, Refusals) {
    ExpectRefusals({
        {{"wifi", "--security", "open"}, "", kExitFailure, "SSID is empty,please input SSID"},
        {{"wifi", "--ssid", "Shop", "--security", "wpa"}, "\n", kExitFailure, "PSK key is empty,please input PSK key"},
        {{"wifi", "--ssid", "Shop"}, "", kExitFailure, "WEP key is empty,please input WEP key"},
        {{"wifi", "--ssid", std::string(256, 'S'), "--security", "open"},
         "",
         kExitFailure,
         "SSID is too long, at most 255 bytes"},
        {{"wifi", "--ssid", "Shop", "--security", "wep"},
         std::string(256, 'k') + "\n",
         kExitFailure,
         "Key is too long, at most 255 bytes"},
        {{"wifi", "--ssid", "Shop", "--security", "psk"}, "", kExitUsage, "\"OPEN(No Keys)\""},
        {{"wifi", "--ssid", "Shop", "--security", "open", "--key-file", "/dev/null"},
         "",
         kExitUsage,
         "an open network has no key"},
    });
}

// A key on the command line would show in the process list: there is no
// option for it.
TEST(WifiCommand, KeyIsNeverAnArgument) {
    // Each spelling must be rejected by the argument parser as an unknown option, not accepted and
    // then ignored.
    for (const char* option : {"--key", "--psk-key", "--wep-key", "--password"}) {
        const CliCall run = CallCli({"--dry-run", "wifi", "--ssid", "Shop", "--security", "wpa", option, "secret1"});
        EXPECT_EQ(run.status, kExitUsage) << option;
        EXPECT_NE(run.err.find("unknown option"), std::string::npos) << run.err;
    }
}

// The SSID is refused before a key is read, so nobody types a key for nothing.
TEST(WifiCommand, EmptySsidReadsNoKey) {
    // The key line goes on a stream the test keeps, so afterwards it can see what the command left
    // unread.
    std::istringstream in("secret-key\n");
    std::ostringstream out, err;
    CliEnvironment env{in, out, err, std::nullopt};
    // RunCli is called directly rather than through CallCli so the input stream stays reachable.
    // With no --ssid the command must fail.
    EXPECT_EQ(RunCli({"--dry-run", "wifi", "--security", "wpa"}, CommandTable(), env), kExitFailure);
    std::string left;
    // The whole key line still being there shows the command returned before it read standard
    // input.
    std::getline(in, left);
    EXPECT_EQ(left, "secret-key");
}

TEST(WifiCommand, KeyFromAFileSentToALoopbackPrinter) {
    // Files go under a folder of KELVAD_TEST_OUTPUT_DIR named after this test file, created if it
    // does not exist yet.
    const std::string dir = std::string(KELVAD_TEST_OUTPUT_DIR) + "/net_wifi_commands_test";
    std::filesystem::create_directories(dir);
    const std::string keyPath = dir + "/wifi.key";
    std::ofstream(keyPath) << "pass1234\n";

    test::LoopbackPrinter printer;
    // Standard input holds other text, so the expected bytes can only match if the key came from
    // the file. The link points at the loopback printer's port, so the bytes travel over TCP.
    const CliCall run = CallCli({"--link", "tcp://127.0.0.1:" + std::to_string(printer.Port()), "wifi", "--ssid",
                                 "Shop", "--security", "WPA-PSK/WPA2-PSK", "--key-file", keyPath},
                                "not this\n");
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    // The printer must receive the same bytes as the dry-run case that had pass1234 on standard
    // input.
    EXPECT_EQ(ToHex(printer.WaitForBytes()), "1F 77 04 53 68 6F 70 02 01 08 70 61 73 73 31 32 33 34 00");
    EXPECT_EQ(run.out, "");
    // Besides staying off standard output, the key must not appear in the error output.
    EXPECT_EQ(run.err.find("pass1234"), std::string::npos);

    // A key file that cannot be opened fails the command, and the error names the file's path.
    const CliCall missing = CallCli({"--dry-run", "wifi", "--ssid", "Shop", "--key-file", dir + "/no-such.key"});
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_NE(missing.err.find("no-such.key"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace kelvad::cli
