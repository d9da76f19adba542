// heattime: the heat time page.

#include "cli/command_table.h"
#include "common/number_field.h"
#include "settings/heat_time_command.h"

namespace kelvad::cli {

std::vector<CliCommand> HeatTimeCommands() {
    CliCommand heat;
    heat.name = "heattime";
    heat.summary = "set the print head's heating time";
    heat.arguments = "[US]";
    heat.details = "US is the time in microseconds, a whole number from 300 to 800 (default 300).";
    heat.maxPositionals = 1;
    heat.build = [](const CliArgs& args) -> Result<PrinterCommand> {
        auto microseconds = ParseNumberField(args.Positional(0).value_or("300"));
        if (!microseconds) return microseconds.notice();
        return BuildHeatTimeCommand({*microseconds});
    };
    return {heat};
}

}  // namespace kelvad::cli
