/*
 * Builds the VXM byte commands, and every builder checks its input before making any bytes. The
 * parameter command has a 12-byte header and a 16-byte payload guarded by an XOR check byte. The
 * device-name and model-name commands carry two zero-terminated texts each. A refusal returns a
 * Notice instead of a command.
 */
#include "settings/vxm_command.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>

#include "settings/code_page_table.h"

namespace kelvad {
namespace {

// The header is 8 fixed bytes, the 2-byte payload length, 0x8C and the check byte, which sits at
// offset 11.
constexpr std::size_t kHeaderSize = 12;
// The payload is a 4-byte baud rate, the code page byte, three index bytes and four 16-bit
// numbers: 4 + 1 + 3 + 8 = 16.
constexpr std::size_t kPayloadSize = 16;
constexpr std::size_t kCheckByteOffset = 11;

// Negative indexes are refused, as well as indexes at or past the list size.
bool InList(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// The low byte goes first, so 16 gives 0x10, 0x00.
void PutLittleEndian16(PrinterCommand& command, std::uint16_t value) {
    command.push_back(static_cast<std::uint8_t>(value & 0xFF));
    command.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The baud rate goes out as the number the list shows, most significant byte first.
void PutBigEndian32(PrinterCommand& command, std::uint32_t value) {
    // For example, 9600 is 0x00002580 and goes out as 00 00 25 80.
    for (int shift = 24; shift >= 0; shift -= 8) command.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The VXM index counts from kVxmBaudRateFirst in BaudRateTexts. If the text does not start with
// digits, from_chars leaves the value at 0.
std::uint32_t BaudRateValue(int vxmIndex) {
    const std::string_view text = BaudRateTexts[kVxmBaudRateFirst + static_cast<std::size_t>(vxmIndex)];
    std::uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Each text ends at its zero byte on the printer, so a zero byte inside one
// would turn what follows it into commands of their own.
std::optional<Notice> TextRefusal(const std::string& text, const char* emptyId) {
    if (text.empty()) return Notice::Error(emptyId);
    if (text.find('\0') != std::string::npos) return Notice::Error(kZeroByteInTextId);
    return std::nullopt;
}

Result<PrinterCommand> NameRecord(std::uint8_t kind, const std::string& first, const char* firstEmptyId,
                                  const std::string& second, const char* secondEmptyId) {
    if (auto refusal = TextRefusal(first, firstEmptyId)) return *refusal;
    if (auto refusal = TextRefusal(second, secondEmptyId)) return *refusal;
    // The command is 0x1F 0x53, the record kind, the first text with a zero byte, then the second
    // text with a zero byte.
    PrinterCommand command{0x1F, 0x53, kind};
    command.insert(command.end(), first.begin(), first.end());
    command.push_back(0x00);
    command.insert(command.end(), second.begin(), second.end());
    command.push_back(0x00);
    return command;
}

}  // namespace

Result<std::uint16_t> CheckVxmNumber(std::int32_t value) {
    // Only 0 to 65535 fit the two bytes each number is sent in.
    if (value < 0 || value > 0xFFFF) return Notice::Error("PO_GSTR_VXM_NUMBER_RANGE_ERR");
    return static_cast<std::uint16_t>(value);
}

Result<PrinterCommand> BuildVxmParameterCommand(const VxmParameters& p) {
    // The baud index counts only the entries from kVxmBaudRateFirst on, matching BaudRateValue.
    if (!InList(p.baudRateIndex, BaudRateTexts.size() - kVxmBaudRateFirst) ||
        !InList(p.codePageRow, CodePageTable.size()) || !InList(p.densityIndex, std::size(kVxmDensityTexts)) ||
        !InList(p.fontIndex, std::size(kVxmFontTexts)) || !InList(p.lineEndIndex, std::size(kVxmLineEndTexts))) {
        return Notice::Literal("A list choice of the VXM parameters is outside its list");
    }
    std::uint16_t numbers[4] = {};
    const std::int32_t fields[4] = {p.idleTime, p.offTime, p.maxFeed, p.pageLength};
    // The four numbers are checked in payload order, and the first one out of range is refused.
    for (int i = 0; i < 4; ++i) {
        auto checked = CheckVxmNumber(fields[i]);
        if (!checked) return checked.notice();
        numbers[i] = *checked;
    }

    PrinterCommand command{0x03, 0xFF, 0x60, 0x00, 0x00, 0x00, 0x00, 0x00};
    PutLittleEndian16(command, kPayloadSize);
    command.push_back(0x8C);
    command.push_back(0x00);  // check byte, filled in below
    PutBigEndian32(command, BaudRateValue(p.baudRateIndex));
    command.push_back(CodePageTable[static_cast<std::size_t>(p.codePageRow)].value);
    command.push_back(static_cast<std::uint8_t>(p.densityIndex));
    command.push_back(static_cast<std::uint8_t>(p.fontIndex));
    command.push_back(static_cast<std::uint8_t>(p.lineEndIndex));
    for (std::uint16_t number : numbers) PutLittleEndian16(command, number);

    std::uint8_t check = 0;
    // Only payload bytes 12 to 27 enter the XOR; the header, including the check byte itself, is
    // left out.
    for (std::size_t i = kHeaderSize; i < kHeaderSize + kPayloadSize; ++i) check ^= command[i];
    command[kCheckByteOffset] = check;
    return command;
}

Result<PrinterCommand> BuildVxmDeviceNameCommand(const VxmDeviceName& values) {
    return NameRecord(0x01, values.deviceName, "PO_GSTR_VXM_DEV_NAME_EMPTY_ERR", values.pin,
                      "PO_GSTR_VXM_PIN_EMPTY_ERR");
}

Result<PrinterCommand> BuildVxmModelNameCommand(const VxmModelName& values) {
    return NameRecord(0x02, values.modelName, "PO_GSTR_VXM_MODEL_NAME_EMPTY_ERR", values.serial,
                      "PO_GSTR_VXM_SERIAL_EMPTY_ERR");
}

}  // namespace kelvad
