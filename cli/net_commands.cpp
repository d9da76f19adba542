// net ip|mac|duplex|dhcp: the Ethernet settings page's four Set buttons.

#include "cli/command_table.h"
#include "cli/settings_options.h"

namespace kelvad::cli {

// Each entry takes its options, help text and bytes from the settings table entry of the same name
// through SettingsCliCommand, which aborts on a name the table lacks; only the summary and details
// are written here.
std::vector<CliCommand> NetCommands() {
    return {
        SettingsCliCommand("net ip", "set the fixed IP address, subnet mask and gateway (one write)"),
        SettingsCliCommand("net mac", "set the MAC address",
                           "The six bytes are decimal numbers 0-255 separated by '.', as the six MAC fields of the\n"
                           "Ethernet page; an empty field is 0."),
        SettingsCliCommand("net duplex", "set the Ethernet duplex mode"),
        SettingsCliCommand("net dhcp", "switch address assignment by DHCP on or off"),
    };
}

}  // namespace kelvad::cli
