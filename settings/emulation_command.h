#pragma once
// The six stored settings of the emulation ("BIG5") page, one command each:
//
//   1F 1B 1F function guard[...] value [trailing]
//
// The guard is a fixed sequence per function (settings/guard_bytes.h) that the
// printer checks before it stores the value.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/bytes.h"
#include "common/choice_list.h"
#include "common/result.h"
#include "settings/guard_bytes.h"

namespace kelvad {

enum class EmulationRow { Emulation, Language, Speed, BarcodeWidth, PaperWidth, AutoReprint };

inline constexpr std::array<ChoiceEntry, 2> kEmulationEntries{{{"EPSON ESC/POS", 0x55}, {"STAR(Line/T)", 0x33}}};
inline constexpr std::array<ChoiceEntry, 2> kLanguageEntries{{{"Chinese GB18030", 0x55}, {"Taiwanese Big5", 0x33}}};
inline constexpr std::array<ChoiceEntry, 4> kSpeedEntries{
    {{"120mm/s", 0x88}, {"160mm/s", 0x77}, {"200mm/s", 0x66}, {"250mm/s", 0x55}}};
inline constexpr std::array<ChoiceEntry, 2> kBarcodeWidthEntries{{{"1:3 (New)", 0x44}, {"1:2 (Old)", 0x88}}};
inline constexpr std::array<ChoiceEntry, 2> kPaperWidthEntries{{{"80mm", 0x55}, {"58mm", 0x33}}};
inline constexpr std::array<ChoiceEntry, 2> kAutoReprintEntries{{{"ON", 0x55}, {"OFF", 0x33}}};

struct EmulationRowInfo {
    EmulationRow row;
    std::string_view name;  // the command line's name of the row
    const char* labelId;    // catalog id of the row's label
    std::uint8_t function;
    std::span<const std::uint8_t> guard;
    int trailing;  // the byte after the value, -1 for none
    std::span<const ChoiceEntry> entries;
    int defaultIndex;
};

// The rows in page order.
inline constexpr std::array<EmulationRowInfo, 6> kEmulationRows{{
    {EmulationRow::Emulation, "emulation", "PO_IDC_STATIC_BIG5_E", 0xDC, kEmulationModeGuard, -1, kEmulationEntries, 0},
    {EmulationRow::Language, "language", "PO_IDC_STATIC_BIG5_LANGUAGE", 0xEE, kLanguageGuard, 0x0A, kLanguageEntries,
     0},
    {EmulationRow::Speed, "speed", "PO_IDC_STATIC_BIG5_SPEED", 0x96, kSpeedPaperWidthGuard, 0x0D, kSpeedEntries, 1},
    {EmulationRow::BarcodeWidth, "barcode-width", "PO_IDC_STATIC_BIG5_BARDCODE_WIDE", 0xA0, kBarcodeWidthGuard, -1,
     kBarcodeWidthEntries, 0},
    {EmulationRow::PaperWidth, "paper-width", "PO_IDC_STATIC_BIG5_PAPER_WIDTH", 0xA4, kSpeedPaperWidthGuard, -1,
     kPaperWidthEntries, 0},
    {EmulationRow::AutoReprint, "auto-reprint", "PO_IDC_STATIC_BIG5_AUTO_REPRINT", 0xF4, kAutoReprintGuard, -1,
     kAutoReprintEntries, 0},
}};

const EmulationRowInfo& EmulationRowOf(EmulationRow row);

// The row's command for the entry at `index` of its list.
Result<PrinterCommand> BuildEmulationCommand(EmulationRow row, int index);

}  // namespace kelvad
