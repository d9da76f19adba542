#include "settings/emulation_command.h"

namespace kelvad {

const EmulationRowSpec& EmulationRowSpecOf(EmulationRow row) {
    for (const EmulationRowSpec& spec : kEmulationRows) {
        if (spec.row == row) return spec;
    }
    return kEmulationRows.front();  // unreachable: every row is in the table
}

Result<PrinterCommand> BuildEmulationCommand(EmulationRow row, int index) {
    const EmulationRowSpec& spec = EmulationRowSpecOf(row);
    auto value = ChoiceValue(spec.entries, index);
    if (!value) return value.notice();
    PrinterCommand command{0x1F, 0x1B, 0x1F, spec.function};
    command.insert(command.end(), spec.guard.begin(), spec.guard.end());
    command.push_back(*value);
    if (spec.trailing >= 0) command.push_back(static_cast<std::uint8_t>(spec.trailing));
    return command;
}

}  // namespace kelvad
