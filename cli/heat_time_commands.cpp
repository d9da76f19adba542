// heattime: the heat time page.

#include "cli/command_table.h"
#include "cli/settings_options.h"

namespace kelvad::cli {

std::vector<CliCommand> HeatTimeCommands() {
    return {SettingArgumentCommand("heattime", "set the print head's heating time")};
}

}  // namespace kelvad::cli
