/*
 * Finds a row's fixed command parts in kEmulationRows and appends the byte of the chosen entry.
 */
#include "settings/emulation_command.h"

namespace kelvad {

const EmulationRowInfo& EmulationRowOf(EmulationRow row) {
    for (const EmulationRowInfo& info : kEmulationRows) {
        if (info.row == row) return info;
    }
    return kEmulationRows.front();  // unreachable: every row is in the table
}

Result<PrinterCommand> BuildEmulationCommand(EmulationRow row, int index) {
    const EmulationRowInfo& info = EmulationRowOf(row);
    // An out-of-range index returns ChoiceValue's notice, and no command is built.
    auto value = ChoiceValue(info.entries, index);
    if (!value) return value.notice();
    // For example, Speed at index 1 gives 1F 1B 1F 96, then the six guard bytes, then 77 and the
    // trailing 0D: 12 bytes in all.
    PrinterCommand command{0x1F, 0x1B, 0x1F, info.function};
    command.insert(command.end(), info.guard.begin(), info.guard.end());
    command.push_back(*value);
    if (info.trailing >= 0) command.push_back(static_cast<std::uint8_t>(info.trailing));
    return command;
}

}  // namespace kelvad
