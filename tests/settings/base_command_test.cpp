/*
 * Tests BuildBaseCommand, which turns BaseSettings into three commands. The first is 1F 73
 * followed by nine bytes: baud index, cutter, buzzer, drawer, chars-per-line index, density index,
 * code-page value, parity index and character index. Then come 1F 72 with auto reprint and 1F 74
 * with buzzer after print. The three switches send 00 when on and 01 when off, and the code-page
 * byte is CodePageTable's value for the chosen row.
 */
#include "settings/base_command.h"

#include <gtest/gtest.h>

#include "settings/code_page_table.h"

namespace kelvad {
namespace {

// A failed build records a non-fatal failure and returns an empty string, so the hex comparison
// fails too.
std::string Hex(const BaseSettings& settings) {
    auto command = BuildBaseCommand(settings);
    EXPECT_TRUE(command.ok());
    return command ? ToHex(*command) : std::string{};
}

TEST(BaseCommand, UntouchedPage) {
    // Defaults: baud index 2, all three switches on (00), indices 0, code page row 0 whose value
    // is FF.
    EXPECT_EQ(Hex({}), "1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00");
}

TEST(BaseCommand, EachControlLandsInItsByte) {
    struct Case {
        const char* what;
        void (*change)(BaseSettings&);
        const char* hex;
    };
    // Code-page rows follow the table: row 6 gives 6 − 6 = 0, row 17 gives 17 − 2 = 15 (0F), row
    // 51 gives 49 (31), and row 5 gives 255 − 5 = 250 (FA).
    const Case cases[] = {
        {"CP437", [](BaseSettings& s) { s.codePageRow = 6; }, "1F 73 02 00 00 00 00 00 00 00 00 1F 72 00 1F 74 00"},
        {"CP862", [](BaseSettings& s) { s.codePageRow = 17; }, "1F 73 02 00 00 00 00 00 0F 00 00 1F 72 00 1F 74 00"},
        {"Armenian", [](BaseSettings& s) { s.codePageRow = 51; }, "1F 73 02 00 00 00 00 00 31 00 00 1F 72 00 1F 74 00"},
        {"UNICODE", [](BaseSettings& s) { s.codePageRow = 5; }, "1F 73 02 00 00 00 00 00 FA 00 00 1F 72 00 1F 74 00"},
        {"cutter clear", [](BaseSettings& s) { s.cutter = false; },
         "1F 73 02 01 00 00 00 00 FF 00 00 1F 72 00 1F 74 00"},
        {"buzzer clear", [](BaseSettings& s) { s.buzzer = false; },
         "1F 73 02 00 01 00 00 00 FF 00 00 1F 72 00 1F 74 00"},
        {"drawer clear", [](BaseSettings& s) { s.drawer = false; },
         "1F 73 02 00 00 01 00 00 FF 00 00 1F 72 00 1F 74 00"},
        {"auto reprint", [](BaseSettings& s) { s.autoReprint = true; },
         "1F 73 02 00 00 00 00 00 FF 00 00 1F 72 01 1F 74 00"},
        {"buzzer after print", [](BaseSettings& s) { s.buzzerAfterPrint = true; },
         "1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 01"},
        {"115200", [](BaseSettings& s) { s.baudRateIndex = 5; }, "1F 73 05 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00"},
        {"4800", [](BaseSettings& s) { s.baudRateIndex = 0; }, "1F 73 00 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00"},
        {"40 per line", [](BaseSettings& s) { s.charsPerLineIndex = 1; },
         "1F 73 02 00 00 00 01 00 FF 00 00 1F 72 00 1F 74 00"},
        {"Dark", [](BaseSettings& s) { s.densityIndex = 1; }, "1F 73 02 00 00 00 00 01 FF 00 00 1F 72 00 1F 74 00"},
        {"Even", [](BaseSettings& s) { s.parityIndex = 2; }, "1F 73 02 00 00 00 00 00 FF 02 00 1F 72 00 1F 74 00"},
        {"Font-C", [](BaseSettings& s) { s.characterIndex = 2; }, "1F 73 02 00 00 00 00 00 FF 00 02 1F 72 00 1F 74 00"},
    };
    for (const auto& c : cases) {
        BaseSettings settings;
        c.change(settings);
        EXPECT_EQ(Hex(settings), c.hex) << c.what;
    }
}

TEST(BaseCommand, EverySwitchOppositeAtOnce) {
    BaseSettings s;
    s.buzzer = s.drawer = s.cutter = false;
    s.buzzerAfterPrint = s.autoReprint = true;
    // Row 33 gives 33 − 2 = 31, which is 1F.
    s.codePageRow = 33;  // "CP775"
    EXPECT_EQ(Hex(s), "1F 73 02 01 01 01 00 00 1F 00 00 1F 72 01 1F 74 01");
}

TEST(BaseCommand, RefusesChoicesOutsideTheLists) {
    const BaseSettings bad[] = {
        {.codePageRow = 52},   {.codePageRow = -1}, {.baudRateIndex = 6},     {.parityIndex = 3},
        {.characterIndex = 3}, {.densityIndex = 2}, {.charsPerLineIndex = 2},
    };
    for (const auto& s : bad) EXPECT_FALSE(BuildBaseCommand(s).ok());
}

TEST(BaseCommand, SelfTest) {
    // The self-test command takes no settings and is always the same two bytes.
    EXPECT_EQ(ToHex(BuildSelfTestCommand()), "12 54");
}

TEST(CodePageTable, ValuesFollowTheirRows) {
    // Rows 0-5 count down from FF, rows 6-16 carry 0-10, rows 17-51 carry 15-49.
    ASSERT_EQ(CodePageTable.size(), 52u);
    for (std::size_t row = 0; row < CodePageTable.size(); ++row) {
        const int expected = row <= 5    ? 255 - static_cast<int>(row)
                             : row <= 16 ? static_cast<int>(row) - 6
                                         : static_cast<int>(row) - 2;
        EXPECT_EQ(CodePageTable[row].value, expected) << "row " << row << " " << CodePageTable[row].text;
    }
    EXPECT_EQ(CodePageTable[0].text, "CHINESE");
    // Table texts keep their non-ASCII characters as written, such as the full-width comma and the
    // Roman numeral one.
    EXPECT_EQ(CodePageTable[15].text, "CP755 [East Europe\uFF0CLatvian 2]");
    EXPECT_EQ(CodePageTable[21].text, "CP858 Multilingual Latin \u2160+Euro)");
    EXPECT_EQ(CodePageTable[51].text, "Armenian");
}

}  // namespace
}  // namespace kelvad
