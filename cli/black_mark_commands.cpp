// blackmark ...: the Black mark page's buttons.

#include <string>

#include "cli/command_table.h"
#include "cli/settings_options.h"
#include "settings/black_mark_command.h"

namespace kelvad::cli {

namespace {

// Wraps a builder that takes no arguments, ignoring whatever was given; the captureless lambdas
// below convert to this function pointer.
CliCommand Fixed(const char* word, const char* summary, PrinterCommand (*build)()) {
    CliCommand command;
    command.name = std::string("blackmark ") + word;
    command.summary = summary;
    command.build = [build](const CliArgs&) -> Result<PrinterCommand> { return build(); };
    return command;
}

}  // namespace

// Enable, disable and the two tests send fixed commands; each measurement takes its value through
// SettingArgumentCommand.
std::vector<CliCommand> BlackMarkCommands() {
    return {
        Fixed("enable", "switch black-mark detection on", [] { return BuildBlackMarkModeCommand(true); }),
        Fixed("disable", "switch black-mark detection off", [] { return BuildBlackMarkModeCommand(false); }),
        SettingArgumentCommand("blackmark length", "set the black mark's length"),
        SettingArgumentCommand("blackmark width", "set the black mark's width"),
        SettingArgumentCommand("blackmark print-after", "set where printing starts after the mark"),
        SettingArgumentCommand("blackmark cut-after", "set where the paper is cut after the mark"),
        Fixed("next-mark", "test: print a line and feed to the next mark", BuildNextBlackMarkCommand),
        Fixed("next-cut", "test: cut the paper", BuildNextCutCommand),
    };
}

}  // namespace kelvad::cli
