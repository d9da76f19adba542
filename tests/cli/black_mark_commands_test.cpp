/*
 * Checks the bytes each blackmark action sends in dry-run, with its default number or a given one.
 * Numbers outside what it accepts must fail with the exact message, failure status and nothing on
 * standard output.
 */
#include <gtest/gtest.h>

#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

using test::CallCli;
using test::DryRun;

TEST(BlackMarkCli, EachActionSendsItsBytes) {
    struct Case {
        std::vector<std::string> arguments;
        const char* hex;
    };
    // Leading zeros are accepted, as "007" shows, and 8191 is the largest length taken.
    const Case cases[] = {
        {{"blackmark", "enable"}, "1F 1B 1F 80 5A A5 3C 44\n"},
        {{"blackmark", "disable"}, "1F 1B 1F 80 5A A5 3C 66\n"},
        {{"blackmark", "length"}, "1F 1B 1F 81 5A A5 3C 60 09\n"},
        {{"blackmark", "width"}, "1F 1B 1F 82 5A A5 3C 50 00\n"},
        {{"blackmark", "print-after"}, "1D 28 46 04 00 01 00 00 00\n"},
        {{"blackmark", "cut-after", "5"}, "1D 28 46 04 00 02 00 28 00\n"},
        {{"blackmark", "width", "007"}, "1F 1B 1F 82 5A A5 3C 38 00\n"},
        {{"blackmark", "length", "8191"}, "1F 1B 1F 81 5A A5 3C F8 FF\n"},
        {{"blackmark", "next-mark"}, "48 45 4C 4C 4F 20 57 4E 52 4C 44 21 0A 0C\n"},
        {{"blackmark", "next-cut"}, "1D 56 00\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DryRun(c.arguments), c.hex) << c.arguments[1];
}

TEST(BlackMarkCli, RefusesWhatThePageRefuses) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Fractions, negatives and an empty value get the plain message. 8192 is one past the range
    // the message names, and 2147483648, one more than the largest signed 32-bit int, gets its own
    // message.
    const Case cases[] = {
        {{"blackmark", "length", "3.5"}, "Please input a number"},
        {{"blackmark", "length", "-1"}, "Please input a number"},
        {{"blackmark", "width", ""}, "Please input a number"},
        {{"blackmark", "length", "8192"}, "Please input a number from 0 to 8191"},
        {{"blackmark", "cut-after", "2147483648"}, "The number is too large"},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        arguments.insert(arguments.begin(), "--dry-run");
        const auto call = CallCli(arguments);
        // Refused values exit with kExitFailure, not the usage status that command line mistakes
        // get.
        EXPECT_EQ(call.status, cli::kExitFailure) << c.arguments[2];
        EXPECT_EQ(call.err, std::string("kelvad-printer: ") + c.message + "\n");
        EXPECT_EQ(call.out, "");
    }
}

}  // namespace
}  // namespace kelvad
