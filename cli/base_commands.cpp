// base: the Base page's stored settings in one command.

#include "cli/command_table.h"
#include "cli/settings_options.h"

namespace kelvad::cli {

// Every Base-page option is handled by SettingsCliCommand; only the name, summary and help text
// are given here, with the code-page list added to the help.
std::vector<CliCommand> BaseCommands() {
    return {SettingsCliCommand(
        "base", "set baud rate, parity, code page, font, density, characters per line and the switches",
        "Every option left out takes the Base page's default. Lists take the text the page shows\n"
        "(any case), its first word when only one entry starts so (CP437, 9600), or #N for the\n"
        "entry counted from 0; switches take on or off (or 1 or 0).\n\n" +
            CodePageHelp())};
}

}  // namespace kelvad::cli
