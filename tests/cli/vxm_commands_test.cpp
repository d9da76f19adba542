/*
 * Runs the vxm commands through the tool and checks the bytes a dry run prints and the error texts
 * of refusals. DryRun gives the printed bytes of a command run with --dry-run, and CallCli gives
 * the status, output and error text. The second argument of CallCli is used as the tool's standard
 * input, where a PIN is read from. The tests pin down the defaults and how the values of options
 * are read. They also fix the order in which bad or empty fields are reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

using test::CallCli;
using test::DryRun;

TEST(VxmCli, ParamsDefaultsAndOptions) {
    EXPECT_EQ(DryRun({"vxm", "params"}),
              "03 FF 60 00 00 00 00 00 10 00 8C 5E 00 00 25 80 FA 00 00 01 00 00 00 00 C8 00 C8 00\n");
    // Only the baud bytes and one byte before them differ from the defaults above.
    EXPECT_EQ(DryRun({"vxm", "params", "--baud-rate", "115200"}),
              "03 FF 60 00 00 00 00 00 10 00 8C 38 00 01 C2 00 FA 00 00 01 00 00 00 00 C8 00 C8 00\n");
    // Index 4 of the VXM list is 115200: the list starts at 9600.
    EXPECT_EQ(
        DryRun({"vxm", "params", "--baud-rate", "#4", "--code-page", "#6", "--density", "dark", "--font", "d-8*16",
                "--line-end", "lf(0x0a)", "--idle-time", "30", "--off-time", "65535", "--page-length", "50"}),
        "03 FF 60 00 00 00 00 00 10 00 8C 26 00 01 C2 00 00 02 03 00 1E 00 FF FF C8 00 32 00\n");
}

// When several options are bad, the one earliest in field order is reported, whatever its kind.
// For example, --idle-time 70000 is reported as out of range before --off-time x is reported as no
// number.
TEST(VxmCli, ParamsRefusalsInFieldOrder) {
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    const Case cases[] = {
        {{"--idle-time", ""}, "Please input a number"},
        {{"--idle-time", "70000", "--off-time", "x"}, "Please input a number from 0 to 65535"},
        {{"--off-time", "x", "--max-feed", "99999"}, "Please input a number"},
        {{"--max-feed", "65536", "--page-length", "abc"}, "Please input a number from 0 to 65535"},
        {{"--page-length", "3000000000"}, "The number is too large"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"--dry-run", "vxm", "params"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const auto call = CallCli(arguments);
        // The value of the first option labels a failing case.
        EXPECT_EQ(call.status, cli::kExitFailure) << c.options[1];
        EXPECT_EQ(call.err, std::string("kelvad-printer: ") + c.message + "\n");
    }
}

TEST(VxmCli, NamesAsUtf8) {
    EXPECT_EQ(CallCli({"--dry-run", "vxm", "name", "--device-name", "AB"}, "1234\n").out,
              "1F 53 01 41 42 00 31 32 33 34 00\n");
    // The "ü" goes out in its two-byte UTF-8 form.
    EXPECT_EQ(DryRun({"vxm", "model", "--model-name", "K\u00FC 1", "--serial", "S9"}),
              "1F 53 02 4B C3 BC 20 31 00 53 39 00\n");
}

TEST(VxmCli, PinFromStandardInputOrFile) {
    // "-" as the PIN file means standard input.
    const auto fromInput = CallCli({"--dry-run", "vxm", "name", "--device-name", "AB", "--pin-file", "-"}, "1234\n");
    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, "1F 53 01 41 42 00 31 32 33 34 00\n");

    const auto dir = std::filesystem::path(KELVAD_TEST_OUTPUT_DIR) / "vxm_cli";
    std::filesystem::create_directories(dir);
    // The file's line end is not sent: only the two digits go out before the terminating 00.
    std::ofstream(dir / "pin") << "98\r\n";
    EXPECT_EQ(DryRun({"vxm", "name", "--device-name", "AB", "--pin-file", (dir / "pin").string()}),
              "1F 53 01 41 42 00 39 38 00\n");

    // An argument would show the PIN in the process list.
    const auto argument = CallCli({"--dry-run", "vxm", "name", "--device-name", "AB", "--pin", "1"});
    // An unknown option is a usage error, not a failure.
    EXPECT_EQ(argument.status, cli::kExitUsage);
    EXPECT_NE(argument.err.find("unknown option \"--pin\""), std::string::npos) << argument.err;
    const auto missing =
        CallCli({"--dry-run", "vxm", "name", "--device-name", "AB", "--pin-file", (dir / "absent").string()});
    // A PIN file that cannot be read is a failure with "cannot read", not a usage error.
    EXPECT_EQ(missing.status, cli::kExitFailure);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

// An empty device name is reported before any PIN problem, even when the PIN file does not exist.
TEST(VxmCli, EmptyNamesRefusedFirstFieldFirst) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"vxm", "name"}, "Please input device name"},
        {{"vxm", "name", "--pin-file", "/nonexistent"}, "Please input device name"},
        {{"vxm", "name", "--device-name", "AB"}, "Please input pin"},
        {{"vxm", "model", "--serial", "S"}, "Please input model name"},
        {{"vxm", "model", "--model-name", "M", "--serial", ""}, "Please input serial"},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        arguments.insert(arguments.begin(), "--dry-run");
        const auto call = CallCli(arguments);
        EXPECT_EQ(call.status, cli::kExitFailure) << c.message;
        EXPECT_EQ(call.err, std::string("kelvad-printer: ") + c.message + "\n");
    }
}

}  // namespace
}  // namespace kelvad
