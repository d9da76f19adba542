/*
 * Checks lookup in a fixed list of text and value pairs. An entry is found by its text in any
 * letter case or by its exact decimal index, and its value is read by index.
 */
#include "settings/choice_list.h"

#include <gtest/gtest.h>

#include <array>

namespace kelvad {
namespace {

constexpr std::array<ChoiceEntry, 3> kList{{{"None", 0x00}, {"XON/XOFF", 0x01}, {"Hardware", 0x02}}};

TEST(ChoiceList, FindsByTextIgnoringCaseOrByIndex) {
    struct Case {
        const char* wanted;
        std::optional<int> index;
    };
    // Partial text, trailing letters, padding zeros and indexes outside 0 to 2 all give no entry.
    const Case cases[] = {
        {"None", 0},
        {"xon/xoff", 1},
        {"HARDWARE", 2},
        {"2", 2},
        {"0", 0},
        {"3", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"Hard", std::nullopt},
        {"1x", std::nullopt},
        {"0001", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindChoice(kList, c.wanted), c.index) << c.wanted;
}

TEST(ChoiceList, ValueOfAnEntry) {
    EXPECT_EQ(*ChoiceValue(kList, 2), 0x02);
    EXPECT_FALSE(ChoiceValue(kList, 3));
    EXPECT_FALSE(ChoiceValue(kList, -1));
}

}  // namespace
}  // namespace kelvad
