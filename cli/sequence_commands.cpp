// sequence: the sequence number page's Set.

#include "cli/command_table.h"
#include "cli/settings_options.h"

namespace kelvad::cli {

// The options and bytes come from the settings table entry "sequence"; only the summary and
// details text are written here.
std::vector<CliCommand> SequenceCommands() {
    return {SettingsCliCommand(
        "sequence", "set the sequence code and number",
        "The code is four ASCII characters: a longer code sends its first four, a shorter one is\n"
        "padded in front with 0. The number (0-65535) is sent in 16 bits.")};
}

}  // namespace kelvad::cli
