#include <gtest/gtest.h>

#include "tests/support/cli_call.h"
#include "tests/support/loopback_printer.h"

namespace kelvad {
namespace {

using test::CallCli;
using test::DryRun;

TEST(HeatTimeCli, SendsAcceptedTimes) {
    // The time goes out twice as two bytes, least significant first: the default 300 is 0x012C,
    // 500 is 0x01F4 and 800 is 0x0320; a leading zero is accepted.
    EXPECT_EQ(DryRun({"heattime"}), "1F 68 01 2C 01 1F 68 00 2C 01\n");
    EXPECT_EQ(DryRun({"heattime", "0500"}), "1F 68 01 F4 01 1F 68 00 F4 01\n");
    EXPECT_EQ(DryRun({"heattime", "800"}), "1F 68 01 20 03 1F 68 00 20 03\n");
}

TEST(HeatTimeCli, RefusesWhatThePageRefuses) {
    const std::pair<const char*, const char*> cases[] = {
        {"299", "You input must be bigger than 300"},
        {"0", "You input must be bigger than 300"},
        {"801", "You input must be less than 800"},
        {"500us", "Please input a number"},
        {"5e2", "Please input a number"},
        {"99999999999", "The number is too large"},
    };
    for (const auto& [given, message] : cases) {
        const auto call = CallCli({"--dry-run", "heattime", given});
        EXPECT_EQ(call.status, cli::kExitFailure) << given;
        EXPECT_EQ(call.err, std::string("kelvad-printer: ") + message + "\n");
    }
}

// The same bytes reach a printer when the command is really sent.
TEST(HeatTimeCli, ReachesALoopbackPrinter) {
    test::LoopbackPrinter printer;
    const auto call = CallCli({"--link", "tcp://127.0.0.1:" + std::to_string(printer.Port()), "heattime", "800"});
    EXPECT_EQ(call.status, 0) << call.err;
    EXPECT_EQ(ToHex(printer.WaitForBytes()), "1F 68 01 20 03 1F 68 00 20 03");
}

}  // namespace
}  // namespace kelvad
