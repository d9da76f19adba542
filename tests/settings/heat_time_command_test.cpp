/*
 * Checks the heat-time builder. A time from 300 to 800 microseconds inclusive is sent twice, once
 * under each selector, and anything outside that range is refused with a notice.
 */
#include "settings/heat_time_command.h"

#include <gtest/gtest.h>

namespace kelvad {
namespace {

TEST(HeatTimeCommand, BothSelectorsCarryTheTime) {
    struct Case {
        std::int32_t microseconds;
        const char* hex;
    };
    // Worked example: 300 is 0x012C, written low byte first as 2C 01, after 1F 68 01 and again
    // after 1F 68 00.
    const Case cases[] = {
        {300, "1F 68 01 2C 01 1F 68 00 2C 01"},
        {500, "1F 68 01 F4 01 1F 68 00 F4 01"},
        {800, "1F 68 01 20 03 1F 68 00 20 03"},
    };
    for (const auto& c : cases) {
        auto command = BuildHeatTimeCommand({c.microseconds});
        ASSERT_TRUE(command.ok()) << c.microseconds;
        EXPECT_EQ(ToHex(*command), c.hex);
    }
}

TEST(HeatTimeCommand, RefusesOutsideTheRange) {
    struct Case {
        std::int32_t microseconds;
        const char* text;
    };
    // The edges are exact: 299 and 801 fail while 300 and 800 pass above. The notice texts are
    // compared word for word.
    const Case cases[] = {
        {299, "You input must be bigger than 300"},
        {0, "You input must be bigger than 300"},
        {801, "You input must be less than 800"},
        {2147483647, "You input must be less than 800"},
    };
    for (const auto& c : cases) {
        auto command = BuildHeatTimeCommand({c.microseconds});
        ASSERT_FALSE(command.ok()) << c.microseconds;
        EXPECT_EQ(command.notice().Text(), c.text) << c.microseconds;
    }
}

}  // namespace
}  // namespace kelvad
