/*
 * Checks the hex helpers that turn printer command bytes into text and back. ToHex and AppendHex
 * write upper-case pairs separated by single spaces. ParseHex accepts several spellings and leaves
 * its output unchanged when it refuses the text.
 */
#include "common/bytes.h"

#include <gtest/gtest.h>

namespace kelvad {
namespace {

TEST(Hex, FormatsUpperCasePairs) {
    const PrinterCommand bytes{0x1F, 0x73, 0x02, 0xFF, 0x00};
    EXPECT_EQ(ToHex(bytes), "1F 73 02 FF 00");
    // No bytes give an empty string, not a lone space.
    EXPECT_EQ(ToHex({}), "");
    // Appending keeps what the buffer held; nothing is appended for no bytes.
    std::string text = "1C 71 02 ";
    AppendHex(bytes, text);
    AppendHex({}, text);
    // The result has no trailing space after the last pair.
    EXPECT_EQ(text, "1C 71 02 1F 73 02 FF 00");
}

TEST(Hex, ParsesCommonSpellings) {
    struct Case {
        const char* text;
        PrinterCommand bytes;
    };
    // Pairs may stand apart, run together, carry 0x and commas, or sit between tabs and newlines.
    const Case cases[] = {
        {"12 54", {0x12, 0x54}},
        {"1254", {0x12, 0x54}},
        {"0x12,0x54", {0x12, 0x54}},
        {"  1f\t73\n", {0x1F, 0x73}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Starting from a non-empty buffer shows that a successful parse replaces it, so empty
        // text leaves it empty.
        PrinterCommand parsed{0xAA};
        ASSERT_TRUE(ParseHex(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.bytes) << c.text;
    }
}

TEST(Hex, RefusesMalformedText) {
    // Refused: an odd number of digits, a pair split by a space, and any non-hex character.
    for (const char* text : {"1", "123", "1 2", "zz", "12 5g"}) {
        PrinterCommand parsed{0xAA};
        EXPECT_FALSE(ParseHex(text, parsed)) << text;
        EXPECT_EQ(parsed, PrinterCommand{0xAA}) << "untouched on refusal: " << text;
    }
}

}  // namespace
}  // namespace kelvad
