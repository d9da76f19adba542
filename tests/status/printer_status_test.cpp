/*
 * Tests the status functions in both directions. Four-byte answers turn into a list of conditions
 * and a severity, malformed answers are refused, and a PrinterStatus is encoded back into the four
 * answer bytes. The request bytes are checked as hex. Decoded records a failure when an answer is
 * refused and then yields no conditions.
 */
#include "status/printer_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvad {
namespace {

using C = StatusCondition;

// EXPECT rather than ASSERT, so a refused answer is recorded and the case still goes on to compare
// against an empty list.
std::vector<C> Decoded(std::vector<std::uint8_t> answer) {
    const auto status = DecodeStatusAnswer(answer);
    EXPECT_TRUE(status.has_value());
    return status ? ConditionsOn(*status) : std::vector<C>{};
}

// Answers as the standard's bit tables give them for DLE EOT 1, 2, 3, 4.
TEST(PrinterStatus, AnswerBitsBecomeConditions) {
    struct Case {
        std::vector<std::uint8_t> answer;
        std::vector<C> conditions;
        StatusSeverity severity;
    };
    // Conditions are compared as whole vectors, so each case lists them in the order ConditionsOn
    // returns them; a drawer signal alone still counts as Ready.
    const Case cases[] = {
        {{0x12, 0x12, 0x12, 0x12}, {}, StatusSeverity::Ready},
        {{0x1A, 0x12, 0x12, 0x12}, {C::Offline}, StatusSeverity::CannotPrint},
        {{0x16, 0x12, 0x12, 0x12}, {C::DrawerSignalHigh}, StatusSeverity::Ready},
        {{0x1A, 0x16, 0x12, 0x12}, {C::Offline, C::CoverOpen}, StatusSeverity::CannotPrint},
        {{0x1A, 0x1A, 0x12, 0x12}, {C::Offline, C::PaperFeedButton}, StatusSeverity::CannotPrint},
        {{0x1A, 0x32, 0x12, 0x72}, {C::Offline, C::PaperEnd}, StatusSeverity::CannotPrint},
        {{0x12, 0x12, 0x12, 0x72}, {C::PaperEnd}, StatusSeverity::CannotPrint},
        {{0x12, 0x12, 0x12, 0x1E}, {C::PaperNearEnd}, StatusSeverity::AttentionSoon},
        {{0x12, 0x12, 0x12, 0x16}, {C::PaperNearEnd}, StatusSeverity::AttentionSoon},  // one of two near-end sensors
        {{0x1A, 0x52, 0x1A, 0x12}, {C::Offline, C::CutterError}, StatusSeverity::CannotPrint},
        {{0x1A, 0x52, 0x32, 0x12}, {C::Offline, C::UnrecoverableError}, StatusSeverity::CannotPrint},
        {{0x1A, 0x52, 0x52, 0x12}, {C::Offline, C::AutoRecoverableError}, StatusSeverity::CannotPrint},
    };
    for (const Case& c : cases) {
        // The answer's hex labels any failure that happens inside this iteration.
        SCOPED_TRACE(ToHex(c.answer));
        EXPECT_EQ(Decoded(c.answer), c.conditions);
        EXPECT_EQ(SeverityOf(*DecodeStatusAnswer(c.answer)), c.severity);
    }
}

// Anything but four bytes with the fixed bits is no answer: an echo of the
// request, a printer speaking another protocol, a short read.
TEST(PrinterStatus, OnlyFourWellFormedBytesAreAnAnswer) {
    // Besides wrong lengths, each four-byte case breaks the fixed bits that the comment beside it
    // names.
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {0x12, 0x12, 0x12},
        {0x12, 0x12, 0x12, 0x12, 0x12},
        {0x10, 0x04, 0x01, 0x10},  // the request echoed
        {0x13, 0x12, 0x12, 0x12},  // bit 0 on
        {0x12, 0x10, 0x12, 0x12},  // bit 1 off
        {0x12, 0x12, 0x02, 0x12},  // bit 4 off
        {0x12, 0x12, 0x12, 0x92},  // bit 7 on
        {0x00, 0x00, 0x00, 0x00},
        {0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& answer : refused) EXPECT_FALSE(DecodeStatusAnswer(answer).has_value()) << ToHex(answer);
}

TEST(PrinterStatus, AnswerBytesOfAStateDecodeToThatState) {
    EXPECT_EQ(ToHex(kStatusRequest), "10 04 01 10 04 02 10 04 03 10 04 04");
    PrinterStatus ready;
    // StatusAnswerByte builds the answer to request 1 to 4; a default PrinterStatus gives 12 for
    // each.
    EXPECT_EQ(ToHex(std::vector<std::uint8_t>{StatusAnswerByte(ready, 1), StatusAnswerByte(ready, 2),
                                              StatusAnswerByte(ready, 3), StatusAnswerByte(ready, 4)}),
              "12 12 12 12");
    PrinterStatus outOfPaper;
    outOfPaper.Set(C::Offline);
    outOfPaper.Set(C::PaperEnd);
    outOfPaper.Set(C::PaperNearEnd);
    EXPECT_EQ(ToHex(std::vector<std::uint8_t>{StatusAnswerByte(outOfPaper, 1), StatusAnswerByte(outOfPaper, 2),
                                              StatusAnswerByte(outOfPaper, 3), StatusAnswerByte(outOfPaper, 4)}),
              "1A 32 12 7E");
    // Each condition on its own must survive encoding and decoding unchanged, so no two conditions
    // can share answer bits.
    for (std::size_t bit = 0; bit < kStatusConditionCount; ++bit) {
        PrinterStatus one;
        one.conditions[bit] = true;
        const std::vector<std::uint8_t> answer = {StatusAnswerByte(one, 1), StatusAnswerByte(one, 2),
                                                  StatusAnswerByte(one, 3), StatusAnswerByte(one, 4)};
        EXPECT_EQ(DecodeStatusAnswer(answer), one) << ToHex(answer);
    }
    // Request number 5 gives 0.
    EXPECT_EQ(StatusAnswerByte(ready, 5), 0);
}

}  // namespace
}  // namespace kelvad
