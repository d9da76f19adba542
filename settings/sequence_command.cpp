/*
 * Checks the sequence values and packs them into the fixed 8-byte command; the number's refusals
 * come before the code's.
 */
#include "settings/sequence_command.h"

#include "common/number_field.h"

namespace kelvad {
namespace {

constexpr std::size_t kCodeLength = kSequenceCodeLength;
constexpr std::int32_t kMaxNumber = 0xFFFF;

bool IsAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F) return false;
    }
    return true;
}

}  // namespace

Result<PrinterCommand> BuildSequenceCommand(const SequenceValues& values) {
    auto number = ParseNumberField(values.number);
    if (!number) return number.notice();
    if (*number > kMaxNumber) return Notice::Error("PO_GSTR_VXM_NUMBER_RANGE_ERR");
    if (!IsAscii(values.code)) return Notice::Error("PO_GSTR_SEQUENCE_CODE_ERR");

    std::string code = values.code.substr(0, kCodeLength);
    // substr keeps at most four characters, so this count cannot underflow; "AB" becomes "00AB"
    // and "ABCDEF" becomes "ABCD".
    code.insert(0, kCodeLength - code.size(), '0');

    PrinterCommand command{0x1F, 0x77, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < kCodeLength; ++i) command[2 + i] = static_cast<std::uint8_t>(code[i]);
    // Example: number 258 is sent as 01 then 02.
    command[6] = static_cast<std::uint8_t>((*number >> 8) & 0xFF);
    command[7] = static_cast<std::uint8_t>(*number & 0xFF);
    return command;
}

}  // namespace kelvad
