/*
 * Checks the bytes that BuildSequenceCommand makes from a code and a number, and its refusals.
 * Accepted input always gives eight bytes, with the code fitted to four characters. Outcome turns
 * either result into one string that can be compared: hex text for a command, or "refused"
 * followed by the message id.
 */
#include "settings/sequence_command.h"

#include <gtest/gtest.h>

#include "tests/support/command_result.h"

namespace kelvad {
namespace {

using test::Outcome;

// Covers codes that are shorter than, exactly, and longer than four characters, plus the empty
// code. A code of spaces and punctuation is taken as it stands.
TEST(SequenceCommand, CodeIsPaddedOrCutToFourCharacters) {
    struct Case {
        const char* code;
        const char* number;
        const char* expected;
    };
    // The number fills the last two bytes, high byte first: 258 gives 01 02, 65535 gives FF FF,
    // and both 0 and 0001 give 00 01 or 00 00 as their value says.
    const Case cases[] = {
        {"001A", "0001", "1F 77 30 30 31 41 00 01"},  {"7", "0001", "1F 77 30 30 30 37 00 01"},
        {"AB", "0001", "1F 77 30 30 41 42 00 01"},    {"XYZ", "0001", "1F 77 30 58 59 5A 00 01"},
        {"12345", "0001", "1F 77 31 32 33 34 00 01"}, {"", "0001", "1F 77 30 30 30 30 00 01"},
        {" a~", "0001", "1F 77 30 20 61 7E 00 01"},   {"001A", "258", "1F 77 30 30 31 41 01 02"},
        {"001A", "65535", "1F 77 30 30 31 41 FF FF"}, {"001A", "0", "1F 77 30 30 31 41 00 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Outcome(BuildSequenceCommand({c.code, c.number})), c.expected) << c.code << " " << c.number;
    }
}

TEST(SequenceCommand, DefaultsSendTheStartValues) {
    // Empty input gives the same bytes as code 001A with number 0001, the first case above.
    EXPECT_EQ(Outcome(BuildSequenceCommand({})), "1F 77 30 30 31 41 00 01");
}

TEST(SequenceCommand, Refusals) {
    struct Case {
        const char* code;
        const char* number;
        const char* expected;
    };
    // Refusal order: an empty, non-digit or signed number, then too many digits, then a value past
    // 16 bits. The code is checked only after all of these, as the last case shows.
    const Case cases[] = {
        {"001A", "", "refused PO_GSTR_BM_NUMBER_ERR"},
        {"001A", "1a", "refused PO_GSTR_BM_NUMBER_ERR"},
        {"001A", "-1", "refused PO_GSTR_BM_NUMBER_ERR"},
        {"001A", "99999999999", "refused PO_GSTR_NUMBER_TOO_LARGE"},
        // Only 16 bits go out; a larger number is refused, not cut.
        {"001A", "65536", "refused PO_GSTR_VXM_NUMBER_RANGE_ERR"},
        // A character of more than one UTF-8 byte would not fit four bytes.
        {"\xC3\xA9", "0001", "refused PO_GSTR_SEQUENCE_CODE_ERR"},
        {"ABC\xE4\xB8\xAD", "0001", "refused PO_GSTR_SEQUENCE_CODE_ERR"},
        {"ABCD\xC3\xA9", "0001", "refused PO_GSTR_SEQUENCE_CODE_ERR"},
        // The number is checked first.
        {"\xC3\xA9", "x", "refused PO_GSTR_BM_NUMBER_ERR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Outcome(BuildSequenceCommand({c.code, c.number})), c.expected) << c.code << " " << c.number;
    }
}

TEST(SequenceCommand, AlwaysEightBytes) {
    // Codes of zero to twenty characters all come out at the fixed eight bytes, so a long code is
    // cut and never widens the command.
    for (const char* code : {"", "1", "12", "123", "1234", "12345678901234567890"}) {
        auto command = BuildSequenceCommand({code, "7"});
        ASSERT_TRUE(command) << code;
        EXPECT_EQ(command->size(), 8u) << code;
    }
}

}  // namespace
}  // namespace kelvad
