/*
 * Checks that the heating time lies in range, then writes it low byte first for selector 01 and
 * again for selector 00. For example, 500 is 0x01F4 and gives F4 01.
 */
#include "settings/heat_time_command.h"

namespace kelvad {

Result<PrinterCommand> BuildHeatTimeCommand(const HeatTimeValue& value) {
    if (value.microseconds < kMinHeatTime) return Notice::Error("PO_GSTR_HOTTIME_NUMBER_ERR");
    if (value.microseconds > kMaxHeatTime) return Notice::Error("PO_GSTR_HOTTIME_NUMBER_OVER_ERR");
    const auto low = static_cast<std::uint8_t>(value.microseconds & 0xFF);
    const auto high = static_cast<std::uint8_t>((value.microseconds >> 8) & 0xFF);
    return PrinterCommand{0x1F, 0x68, 0x01, low, high, 0x1F, 0x68, 0x00, low, high};
}

}  // namespace kelvad
