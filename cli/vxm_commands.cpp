// vxm params|name|model: the VXM page's three commands.

#include "cli/command_table.h"
#include "cli/secret_input.h"
#include "cli/settings_options.h"
#include "settings/vxm_command.h"

namespace kelvad::cli {

namespace {

// The PIN, like a Wi-Fi key, never comes from an argument (the process list
// shows arguments): from --pin-file, or else one line of standard input.
Result<PrinterCommand> BuildName(const CliArgs& args) {
    const SettingCommand& command = SettingCommandNamed("vxm name");
    SettingsProfile profile;
    if (auto refused = ReadSettingOptions(args, command, profile)) return *refused;
    VxmDeviceName& values = *profile.vxm.deviceName;
    // The name is refused before anyone is asked for a PIN.
    if (auto refused = BuildVxmDeviceNameCommand({values.deviceName, "-"}); !refused) return refused;
    auto pin = ReadSecretText(args, PinSource());
    if (!pin) return pin.notice();
    values.pin = std::move(pin).value();
    return command.build(profile);
}

}  // namespace

std::vector<CliCommand> VxmCommands() {
    CliCommand params = SettingsCliCommand(
        "vxm params", "set baud rate, code page, density, font, line end, idle and off time, feed and page length",
        "Every option left out takes the VXM page's default. Lists take the text the page shows\n"
        "(any case), its first word when only one entry starts so (CP437, 9600), or #N for the\n"
        "entry counted from 0. The four numbers are whole numbers from 0 to 65535.\n\n" +
            CodePageHelp());

    CliCommand name = SettingsCliCommand(
        "vxm name", "set the device name and its PIN",
        "Both are needed; they are sent as UTF-8 text. The PIN is read from --pin-file, or else as\n"
        "one line of standard input (not echoed on a terminal); it is never taken from an argument.\n"
        "It holds at most 259 characters. --dry-run prints the bytes, PIN included.");
    name.options.push_back({"pin-file", "PATH", "read the PIN from PATH (\"-\" for all of standard input)"});
    name.build = BuildName;

    CliCommand model = SettingsCliCommand("vxm model", "set the model name and the serial number",
                                          "Both are needed; they are sent as UTF-8 text.");
    return {params, name, model};
}

}  // namespace kelvad::cli
