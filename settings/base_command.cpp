/*
 * Packs the Base page's settings into the 17-byte command made of the 1F 's', 'r' and 't' blocks,
 * after checking each list position against its list, and gives the fixed self-test command.
 */
#include "settings/base_command.h"

#include <iterator>

#include "settings/code_page_table.h"

namespace kelvad {
namespace {

// Negative positions, such as -1 for a list with no current entry, fail, as do positions at or
// past size.
bool InList(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// In the 's' block a switch is 0 when on; the 'r' and 't' blocks use 1 for on.
std::uint8_t OffFlag(bool on) {
    return on ? 0 : 1;
}
std::uint8_t OnFlag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

Result<PrinterCommand> BuildBaseCommand(const BaseSettings& s) {
    // One check covers all six positions, so the narrowing casts below only ever see positions
    // already inside their lists.
    if (!InList(s.codePageRow, CodePageTable.size()) || !InList(s.baudRateIndex, BaudRateTexts.size()) ||
        !InList(s.parityIndex, std::size(kBaseParityTexts)) ||
        !InList(s.characterIndex, std::size(kBaseCharacterTexts)) ||
        !InList(s.densityIndex, std::size(kBaseDensityTexts)) ||
        !InList(s.charsPerLineIndex, std::size(kBaseCharsPerLineTexts))) {
        return Notice::Literal("A list choice of the Base settings is outside its list");
    }
    // Example with the defaults: baud position 2 and the three switches on give 1F 73 02 00 00 00
    // 00 00, then the code page byte, 00 00, and with both extra switches off 1F 72 00 1F 74 00.
    return PrinterCommand{
        0x1F,
        0x73,
        static_cast<std::uint8_t>(s.baudRateIndex),
        OffFlag(s.cutter),
        OffFlag(s.buzzer),
        OffFlag(s.drawer),
        static_cast<std::uint8_t>(s.charsPerLineIndex),
        static_cast<std::uint8_t>(s.densityIndex),
        CodePageTable[static_cast<std::size_t>(s.codePageRow)].value,
        static_cast<std::uint8_t>(s.parityIndex),
        static_cast<std::uint8_t>(s.characterIndex),
        0x1F,
        0x72,
        OnFlag(s.autoReprint),
        0x1F,
        0x74,
        OnFlag(s.buzzerAfterPrint),
    };
}

PrinterCommand BuildSelfTestCommand() {
    return {0x12, 0x54};
}

}  // namespace kelvad
