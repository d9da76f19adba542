/*
 * Checks the builders of black-mark commands. Distances in millimetres become dot counts written
 * low byte first. Out-of-range distances come back as a refusal that carries a catalog message.
 * The mode, next-mark and next-cut commands are fixed byte strings.
 */
#include "settings/black_mark_command.h"

#include <gtest/gtest.h>

#include "l10n/message_catalog.h"

namespace kelvad {
namespace {

// The black-mark guard is part of the protocol: the printer expects 5A A5 3C.
TEST(BlackMarkCommand, DistancesInDots) {
    struct Case {
        BlackMarkDistance distance;
        std::int32_t millimetres;
        const char* hex;
    };
    // Worked examples: 300 mm is 2400 dots, 0x0960, sent as 60 09. 5 mm is 40 dots, sent as 28 00,
    // and 32 mm is 256 dots, sent as 00 01. Length and Width carry the guard after 1F 1B 1F, while
    // PrintAfter and CutAfter use the 1D 28 46 form.
    const Case cases[] = {
        {BlackMarkDistance::Length, 300, "1F 1B 1F 81 5A A5 3C 60 09"},  // 2400 dots
        {BlackMarkDistance::Width, 10, "1F 1B 1F 82 5A A5 3C 50 00"},
        {BlackMarkDistance::PrintAfter, 0, "1D 28 46 04 00 01 00 00 00"},
        {BlackMarkDistance::CutAfter, 5, "1D 28 46 04 00 02 00 28 00"},
        {BlackMarkDistance::Length, 0, "1F 1B 1F 81 5A A5 3C 00 00"},
        {BlackMarkDistance::Width, 7, "1F 1B 1F 82 5A A5 3C 38 00"},
        {BlackMarkDistance::Length, 8191, "1F 1B 1F 81 5A A5 3C F8 FF"},
        {BlackMarkDistance::PrintAfter, 8191, "1D 28 46 04 00 01 00 F8 FF"},
        {BlackMarkDistance::CutAfter, 32, "1D 28 46 04 00 02 00 00 01"},
    };
    for (const auto& c : cases) {
        auto command = BuildBlackMarkDistanceCommand({c.distance, c.millimetres});
        ASSERT_TRUE(command.ok()) << c.millimetres;
        EXPECT_EQ(ToHex(*command), c.hex);
    }
}

TEST(BlackMarkCommand, RefusesDistancesBeyondSixteenBitsOfDots) {
    for (auto distance : {BlackMarkDistance::Length, BlackMarkDistance::Width, BlackMarkDistance::PrintAfter,
                          BlackMarkDistance::CutAfter}) {
        // 8191 mm is 65528 dots, the most that fits sixteen bits, while 8192 mm would be 65536.
        // INT32 max and -1 are refused the same way for all four distances.
        for (std::int32_t mm : {8192, 2147483647, -1}) {
            auto command = BuildBlackMarkDistanceCommand({distance, mm});
            ASSERT_FALSE(command.ok()) << mm;
            EXPECT_EQ(command.notice().messageId, "PO_GSTR_BM_NUMBER_RANGE_ERR");
            EXPECT_EQ(command.notice().Text(), "Please input a number from 0 to 8191");
        }
    }
}

TEST(BlackMarkCommand, FixedCommands) {
    EXPECT_EQ(ToHex(BuildBlackMarkModeCommand(true)), "1F 1B 1F 80 5A A5 3C 44");
    EXPECT_EQ(ToHex(BuildBlackMarkModeCommand(false)), "1F 1B 1F 80 5A A5 3C 66");
    EXPECT_EQ(ToHex(BuildNextBlackMarkCommand()), "48 45 4C 4C 4F 20 57 4E 52 4C 44 21 0A 0C");
    EXPECT_EQ(ToHex(BuildNextCutCommand()), "1D 56 00");
}

}  // namespace
}  // namespace kelvad
