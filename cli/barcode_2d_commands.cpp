// barcode2d: the 2D barcode page.

#include <string>

#include "cli/command_table.h"
#include "cli/settings_options.h"
#include "settings/field_text.h"

namespace kelvad::cli {

// Builds the barcode2d command from the first field of the barcode2d setting command, so its help
// and value names come from that field.
std::vector<CliCommand> Barcode2dCommands() {
    const SettingCommand& command = SettingCommandNamed("barcode2d");
    const SettingField& field = *FieldsOf(command).front();
    CliCommand barcode;
    barcode.name = "barcode2d";
    barcode.summary = "switch the 2D barcode function on or off";
    barcode.arguments = "[" + std::string(field.valueName) + "]";
    barcode.details = FieldHelp(field);
    barcode.maxPositionals = 1;
    // Completion offers enable or disable only for the first argument.
    barcode.argumentChoices = [](const std::vector<std::string>& given) {
        return given.empty() ? std::vector<std::string>{"enable", "disable"} : std::vector<std::string>{};
    };
    // enable|on|1 or disable|off|0, the list's own texts, or "#N" for the list
    // index (#0 is enable).
    barcode.build = [&command, &field](const CliArgs& args) -> Result<PrinterCommand> {
        SettingsProfile profile;
        // With no argument, the field's default value is sent.
        field.set(profile, field.defaultValue);
        if (const auto given = args.Positional(0)) {
            const auto index = FindFieldEntry(field, *given);
            if (!index) {
                args.UsageError("\"" + *given + "\" is neither enable nor disable");
                // An unknown value is recorded as a usage error, and an empty command is returned
                // for the framework to discard when it reports.
                return PrinterCommand{};
            }
            field.set(profile, *index);
        }
        return command.build(profile);
    };
    return {barcode};
}

}  // namespace kelvad::cli
