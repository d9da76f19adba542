/*
 * Checks that barcode2d takes its switch in any case: as a word, its full shown text, on/off, 1/0,
 * or a "#" index where "#0" is enable, and that no argument means enable.
 */
#include <gtest/gtest.h>

#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

using test::CallCli;
using test::DryRun;

TEST(Barcode2dCli, SwitchByWordTextOrIndex) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"barcode2d"}, "1F 42 01\n"},
        {{"barcode2d", "enable"}, "1F 42 01\n"},
        {{"barcode2d", "DISABLE"}, "1F 42 00\n"},
        {{"barcode2d", "2d barcode disable"}, "1F 42 00\n"},
        {{"barcode2d", "on"}, "1F 42 01\n"},
        {{"barcode2d", "OFF"}, "1F 42 00\n"},
        {{"barcode2d", "1"}, "1F 42 01\n"},
        {{"barcode2d", "0"}, "1F 42 00\n"},
        {{"barcode2d", "#0"}, "1F 42 01\n"},
        {{"barcode2d", "#1"}, "1F 42 00\n"},
    };
    for (const auto& [arguments, hex] : cases) EXPECT_EQ(DryRun(arguments), hex) << arguments.back();

    // A bare "2" is no switch value and "#2" is past the two entries, so both fail the same way as
    // "yes".
    for (const char* given : {"2", "#2", "yes"}) {
        const auto call = CallCli({"--dry-run", "barcode2d", given});
        EXPECT_EQ(call.status, cli::kExitUsage) << given;
        EXPECT_NE(call.err.find("is neither enable nor disable"), std::string::npos) << call.err;
    }
}

}  // namespace
}  // namespace kelvad
