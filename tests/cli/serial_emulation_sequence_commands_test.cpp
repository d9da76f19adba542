// serial, emulation and sequence commands of kelvad-printer, run in-process.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_runner.h"
#include "tests/support/cli_call.h"
#include "tests/support/loopback_printer.h"

namespace kelvad::cli {
namespace {

using test::CallCli;
using test::CliCall;

// Each case runs with --dry-run first and must print its hex line. Serial with no options gives
// its defaults, and names match in any case, as with "2 BITS", "Hardware" and "Paper-Width".
// Emulation takes a row and an optional entry, and speed and barcode-width fall back to a default
// entry. Every sequence --code shown, from empty to five characters, yields four code bytes.
// --number 258 is 0x0102, so the last two bytes become 01 02, high byte first.
TEST(InterfaceCommands, DryRunBytes) {
    struct Case {
        std::vector<std::string> arguments;
        const char* bytes;
    };
    const Case cases[] = {
        {{"serial"}, "1F 62 53 03 00 00 01"},
        {{"serial", "--data-bits", "7 bits", "--parity", "even", "--stop-bits", "2 BITS", "--handshake", "Hardware"},
         "1F 62 53 02 02 01 02"},
        {{"serial", "--parity", "#1", "--handshake", "none"}, "1F 62 53 03 01 00 00"},
        // A number names the entry it starts, not the entry at that index.
        {{"serial", "--stop-bits", "1"}, "1F 62 53 03 00 00 01"},
        {{"serial", "--stop-bits", "2"}, "1F 62 53 03 00 01 01"},
        {{"serial", "--data-bits", "7"}, "1F 62 53 02 00 00 01"},
        {{"serial", "--data-bits", "8", "--stop-bits", "#1"}, "1F 62 53 03 00 01 01"},
        {{"emulation", "emulation", "STAR(Line/T)"}, "1F 1B 1F DC 45 4D 55 5A A5 01 33"},
        {{"emulation", "language", "taiwanese big5"}, "1F 1B 1F EE 4C 5A A5 33 0A"},
        {{"emulation", "speed"}, "1F 1B 1F 96 53 50 5A A5 02 03 77 0D"},
        {{"emulation", "speed", "#3"}, "1F 1B 1F 96 53 50 5A A5 02 03 55 0D"},
        {{"emulation", "barcode-width", "1:2 (Old)"}, "1F 1B 1F A0 42 57 5A A5 04 05 88"},
        {{"emulation", "barcode-width"}, "1F 1B 1F A0 42 57 5A A5 04 05 44"},
        {{"emulation", "Paper-Width", "58mm"}, "1F 1B 1F A4 53 50 5A A5 02 03 33"},
        {{"emulation", "auto-reprint", "off"}, "1F 1B 1F F4 41 52 A5 33"},
        {{"sequence"}, "1F 77 30 30 31 41 00 01"},
        {{"sequence", "--code", "7"}, "1F 77 30 30 30 37 00 01"},
        {{"sequence", "--code", "AB"}, "1F 77 30 30 41 42 00 01"},
        {{"sequence", "--code", "12345"}, "1F 77 31 32 33 34 00 01"},
        {{"sequence", "--code", ""}, "1F 77 30 30 30 30 00 01"},
        {{"sequence", "--number", "258"}, "1F 77 30 30 31 41 01 02"},
    };
    // CallCli is called without input text, and the arguments are printed on failure so the
    // failing case can be told apart.
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--dry-run"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliCall run = CallCli(arguments);
        EXPECT_EQ(run.status, kExitSuccess) << testing::PrintToString(c.arguments) << run.err;
        EXPECT_EQ(run.out, std::string(c.bytes) + "\n") << testing::PrintToString(c.arguments);
    }
}

// Unknown entries are usage errors whose message lists the accepted names and the index range. For
// speed both "#4", past #0-#3, and a bare "3" get that hint. A sequence --number outside 0 to
// 65535 or not a number, and a non-ASCII code, fail with kExitFailure and the page's wording.
TEST(InterfaceCommands, Refusals) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"serial", "--parity", "mark"}, kExitUsage, "\"None\", \"Odd\", \"Even\""},
        {{"emulation"}, kExitUsage, "emulation takes ROW [ENTRY]"},
        {{"emulation", "density"}, kExitUsage, "\"density\" is no emulation setting"},
        {{"emulation", "speed", "300mm/s"}, kExitUsage, "\"120mm/s\", \"160mm/s\", \"200mm/s\", \"250mm/s\""},
        {{"emulation", "speed", "#4"}, kExitUsage, "(or the index #0-#3)"},
        {{"emulation", "speed", "3"}, kExitUsage, "(or the index #0-#3)"},
        {{"serial", "--data-bits", "6"}, kExitUsage, "\"7 bits\", \"8 bits\" (or the index #0-#1)"},
        {{"serial", "--stop-bits", "0"}, kExitUsage, "\"1 bit\", \"2 bits\""},
        {{"sequence", "--number", "x1"}, kExitFailure, "Please input a number"},
        {{"sequence", "--number", "65536"}, kExitFailure, "Please input a number from 0 to 65535"},
        {{"sequence", "--code", "\xC3\xA9t\xC3\xA9"}, kExitFailure, "The sequence code takes ASCII characters only"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--dry-run"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliCall run = CallCli(arguments);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << testing::PrintToString(c.arguments) << run.err;
    }
}

// Sends serial over TCP to the loopback printer. It must receive the same bytes that the dry run
// with --data-bits 7 prints.
TEST(InterfaceCommands, SerialSentToALoopbackPrinter) {
    test::LoopbackPrinter printer;
    const CliCall run =
        CallCli({"--link", "tcp://127.0.0.1:" + std::to_string(printer.Port()), "serial", "--data-bits", "7 bits"});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(ToHex(printer.WaitForBytes()), "1F 62 53 02 00 00 01");
}

}  // namespace
}  // namespace kelvad::cli
