// serial: the printer's own serial interface (the Serial page's Set).

#include "cli/command_table.h"
#include "cli/settings_options.h"

namespace kelvad::cli {

std::vector<CliCommand> SerialCommands() {
    return {SettingsCliCommand(
        "serial", "set the printer's own serial data bits, parity, stop bits and handshake",
        "These are stored in the printer; the baud rate is set with the base settings. A number names\n"
        "the entry it starts (--stop-bits 2 is \"2 bits\", --data-bits 7 is \"7 bits\"); #N is the\n"
        "entry counted from 0.")};
}

}  // namespace kelvad::cli
