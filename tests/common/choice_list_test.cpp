/*
 * Checks how FindChoice picks an entry of a choice list from user text, and how ChoiceValue gives
 * an entry's value by index. Text can match a whole entry ignoring case, the first word of exactly
 * one entry, or a "#" index inside the list. A number never counts as an index unless it has the
 * "#".
 */
#include "common/choice_list.h"

#include <gtest/gtest.h>

#include <array>
#include <span>

namespace kelvad {
namespace {

constexpr std::array<ChoiceEntry, 3> kList{{{"None", 0x00}, {"XON/XOFF", 0x01}, {"Hardware", 0x02}}};

TEST(ChoiceList, FindsByTextIgnoringCaseOrByExplicitIndex) {
    struct Case {
        const char* wanted;
        std::optional<int> index;
    };
    // A "#" index must be plain decimal digits inside the list: no sign, no leading zeros, nothing
    // after the digits.
    const Case cases[] = {
        {"None", 0},
        {"xon/xoff", 1},
        {"HARDWARE", 2},
        {"#2", 2},
        {"#0", 0},
        {"#3", std::nullopt},
        {"2", std::nullopt},  // a bare number is no index
        {"#", std::nullopt},
        {"#-1", std::nullopt},
        {"#0001", std::nullopt},
        {"#1x", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"Hard", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindChoice(kList, c.wanted), c.index) << c.wanted;
}

TEST(ChoiceList, TheFirstWordOfOneEntryNamesIt) {
    // A word also ends at "[", so "CP720[Arabic]" starts with the word "CP720".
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
        {"1", std::nullopt},           // neither a first word nor an index
        {"#1", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindChoice(kPages, c.wanted), c.index) << c.wanted;
}

// A number names the entry it starts, never another entry by its index:
// "1" is "1 bit" (index 0), "2" is "2 bits", "7" is "7 bits".
TEST(ChoiceList, ANumberNamesTheEntryItStarts) {
    // Lists of plain strings, viewed through a span, are matched the same way.
    constexpr std::array<std::string_view, 2> kStopBits{"1 bit", "2 bits"};
    constexpr std::array<std::string_view, 2> kDataBits{"7 bits", "8 bits"};
    // "1 2" shows the rule: "1" is its first word, so "1" gives index 3, while "1" is no word of
    // "19200" and "2" starts no entry.
    constexpr std::array<std::string_view, 4> kBaud{"4800", "9600", "19200", "1 2"};
    struct Case {
        std::span<const std::string_view> list;
        const char* wanted;
        std::optional<int> index;
    };
    const Case cases[] = {
        {kStopBits, "1", 0},
        {kStopBits, "2", 1},
        {kStopBits, "#1", 1},
        {kStopBits, "0", std::nullopt},
        {kDataBits, "7", 0},
        {kDataBits, "8", 1},
        {kDataBits, "1", std::nullopt},
        {kBaud, "9600", 1},
        {kBaud, "1", 3},
        {kBaud, "2", std::nullopt},
        {kBaud, "#2", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(FindChoice(c.list, c.wanted), c.index) << c.wanted;
}

TEST(ChoiceList, ValueOfAnEntry) {
    // ChoiceValue gives the entry's value, and nothing for an index below 0 or past the end.
    EXPECT_EQ(*ChoiceValue(kList, 2), 0x02);
    EXPECT_FALSE(ChoiceValue(kList, 3));
    EXPECT_FALSE(ChoiceValue(kList, -1));
}

}  // namespace
}  // namespace kelvad
