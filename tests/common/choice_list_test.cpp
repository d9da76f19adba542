#include "common/choice_list.h"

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

TEST(ChoiceList, TheFirstWordOfOneEntryNamesIt) {
    constexpr std::array<ChoiceEntry, 6> kPages{{{"CP437 [U.S.A., Standard Europe]", 0x00},
                                                 {"CP720[Arabic]", 0x1B},
                                                 {"Iran", 0x0A},
                                                 {"Iran II", 0x14},
                                                 {"ISO-8859-7[Greek]", 0x29},
                                                 {"ISO-8859-7 [Greek, old]", 0x2A}}};
    struct Case {
        const char* wanted;
        std::optional<int> index;
    };
    const Case cases[] = {
        {"cp437", 0},
        {"CP720", 1},
        {"Iran", 2},                   // the whole text wins over "Iran II"'s first word
        {"ISO-8859-7", std::nullopt},  // two entries start so
        {"CP4", std::nullopt},         // a word, not a prefix of one
        {"1", 1},                      // a number stays an index
    };
    for (const Case& c : cases) EXPECT_EQ(FindChoice(kPages, c.wanted), c.index) << c.wanted;

    constexpr std::array<std::string_view, 2> kStopBits{"1 bit", "2 bits"};
    EXPECT_EQ(FindChoice(kStopBits, "1"), 1) << "documented as the index";
}

TEST(ChoiceList, ValueOfAnEntry) {
    EXPECT_EQ(*ChoiceValue(kList, 2), 0x02);
    EXPECT_FALSE(ChoiceValue(kList, 3));
    EXPECT_FALSE(ChoiceValue(kList, -1));
}

}  // namespace
}  // namespace kelvad
