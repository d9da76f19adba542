/*
 * Runs the base command in dry-run and compares the bytes it would send. It covers the defaults,
 * each option given by its shown text, first word or "#" index, refused choices, and where the
 * help places the code page list.
 */
#include <gtest/gtest.h>

#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

using test::CallCli;
using test::DryRun;

TEST(BaseCli, DefaultsAreThePagesDefaults) {
    // The FF is the default code page, the byte that --code-page changes in the cases below.
    EXPECT_EQ(DryRun({"base"}), "1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00\n");
}

TEST(BaseCli, OptionsByShownTextOrIndex) {
    struct Case {
        std::vector<std::string> arguments;
        const char* hex;
    };
    // "#51" gives byte 31, the index itself in hex. The byte after 1F 73 follows the baud rate
    // list: 115200 gives 05, while 4800 and "#0" both give 00.
    const Case cases[] = {
        {{"base", "--code-page", "cp437 [u.s.a., standard europe]"},
         "1F 73 02 00 00 00 00 00 00 00 00 1F 72 00 1F 74 00\n"},
        {{"base", "--code-page", "#51"}, "1F 73 02 00 00 00 00 00 31 00 00 1F 72 00 1F 74 00\n"},
        {{"base", "--code-page", "CP755 [East Europe\uFF0CLatvian 2]"},
         "1F 73 02 00 00 00 00 00 09 00 00 1F 72 00 1F 74 00\n"},
        {{"base", "--baud-rate", "115200", "--parity", "even", "--character", "Font-B"},
         "1F 73 05 00 00 00 00 00 FF 02 01 1F 72 00 1F 74 00\n"},
        {{"base", "--baud-rate", "4800", "--density", "DARK", "--chars-per-line", "40"},
         "1F 73 00 00 00 00 01 01 FF 00 00 1F 72 00 1F 74 00\n"},
        {{"base", "--baud-rate", "#0", "--density", "#1", "--chars-per-line", "#1"},
         "1F 73 00 00 00 00 01 01 FF 00 00 1F 72 00 1F 74 00\n"},
        {{"base", "--cutter", "off", "--buzzer=0", "--drawer", "OFF", "--auto-reprint", "on", "--buzzer-after-print",
          "1"},
         "1F 73 02 01 01 01 00 00 FF 00 00 1F 72 01 1F 74 01\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(DryRun(c.arguments), c.hex) << c.arguments[2];
}

TEST(BaseCli, ACodePageCanBeNamedByItsFirstWord) {
    EXPECT_EQ(DryRun({"base", "--code-page", "cp437"}), "1F 73 02 00 00 00 00 00 00 00 00 1F 72 00 1F 74 00\n");
    EXPECT_EQ(DryRun({"base", "--code-page", "CP862"}), "1F 73 02 00 00 00 00 00 0F 00 00 1F 72 00 1F 74 00\n");
}

TEST(BaseCli, UnknownChoicesAreUsageErrors) {
    // "5" is refused although "#51" works, so a bare number is read as text and never as an index.
    // "0" and "300" match no baud rate entry.
    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{{"--code-page", "CP43"},
                                                                                        {"--code-page", "#52"},
                                                                                        {"--code-page", "5"},
                                                                                        {"--baud-rate", "300"},
                                                                                        {"--baud-rate", "0"},
                                                                                        {"--cutter", "yes"}}) {
        const auto call = CallCli({"--dry-run", "base", option, value});
        EXPECT_EQ(call.status, cli::kExitUsage) << option << " " << value;
        // The message starts with the option and the value quoted as given.
        EXPECT_NE(call.err.find(option + ": \"" + value + "\" is none of"), std::string::npos) << call.err;
        EXPECT_EQ(call.out, "");
    }
}

// The code page list that the option's help points at is where it says.
TEST(BaseCli, HelpPointsAtTheCodePageList) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"base", "--help"}, std::vector<std::string>{"vxm", "params", "--help"}}) {
        const auto call = CallCli(command);
        ASSERT_EQ(call.status, 0) << call.err;
        const auto list = call.out.find("  #6   CP437 [U.S.A., Standard Europe]");
        const auto option = call.out.find("--code-page PAGE");
        ASSERT_NE(list, std::string::npos) << call.out;
        ASSERT_NE(option, std::string::npos) << call.out;
        // The list must come before the option's line, and "list above" is searched for only from
        // the option onward, so that wording belongs to the option's own help.
        EXPECT_LT(list, option);
        EXPECT_NE(call.out.find("list above", option), std::string::npos) << call.out;
    }
}

}  // namespace
}  // namespace kelvad
