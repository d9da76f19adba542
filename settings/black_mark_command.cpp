/*
 * Builds the black-mark commands. The mode switch and the length and width distances share a 1F 1B
 * 1F prefix followed by the guard bytes; the print and cut positions use GS ( F. The two test
 * actions are fixed byte strings.
 */
#include "settings/black_mark_command.h"

#include <string_view>

#include "settings/guard_bytes.h"

namespace kelvad {
namespace {

// Seven bytes; callers append either the mode byte or the two distance bytes.
PrinterCommand GuardedBlackMarkCommand(std::uint8_t function) {
    return {0x1F, 0x1B, 0x1F, function, kBlackMarkGuard[0], kBlackMarkGuard[1], kBlackMarkGuard[2]};
}

}  // namespace

PrinterCommand BuildBlackMarkModeCommand(bool enable) {
    PrinterCommand command = GuardedBlackMarkCommand(0x80);
    command.push_back(enable ? 0x44 : 0x66);
    return command;
}

Result<PrinterCommand> BuildBlackMarkDistanceCommand(const BlackMarkDistanceValue& value) {
    if (value.millimetres < 0 || value.millimetres > kMaxBlackMarkMillimetres) {
        return Notice::Error("PO_GSTR_BM_NUMBER_RANGE_ERR");
    }
    // Eight dots per millimetre, and with the range checked above the product is at most 65528, so
    // the cast keeps every bit. Example: the default length of 300 mm is 2400 dots, 0x0960, sent
    // low byte first as 60 09.
    const auto dots = static_cast<std::uint16_t>(value.millimetres * kDotsPerMillimetre);
    PrinterCommand command;
    switch (value.distance) {
        case BlackMarkDistance::Length: command = GuardedBlackMarkCommand(0x81); break;
        case BlackMarkDistance::Width: command = GuardedBlackMarkCommand(0x82); break;
        // GS ( F, four parameter bytes: function, direction 0, distance.
        case BlackMarkDistance::PrintAfter: command = {0x1D, 0x28, 0x46, 0x04, 0x00, 0x01, 0x00}; break;
        case BlackMarkDistance::CutAfter: command = {0x1D, 0x28, 0x46, 0x04, 0x00, 0x02, 0x00}; break;
    }
    command.push_back(static_cast<std::uint8_t>(dots & 0xFF));
    command.push_back(static_cast<std::uint8_t>(dots >> 8));
    return command;
}

PrinterCommand BuildNextBlackMarkCommand() {
    constexpr std::string_view kTestLine = "HELLO WNRLD!";
    PrinterCommand command(kTestLine.begin(), kTestLine.end());
    command.push_back(0x0A);
    command.push_back(0x0C);
    return command;
}

PrinterCommand BuildNextCutCommand() {
    return {0x1D, 0x56, 0x00};
}

}  // namespace kelvad
