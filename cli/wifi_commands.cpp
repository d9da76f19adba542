// wifi: the Wi-Fi page's Set. The key never comes from an argument (the
// process list shows arguments): it is read from --key-file or standard input,
// and only when the chosen security sends one.

#include "cli/command_table.h"
#include "cli/secret_input.h"
#include "cli/settings_options.h"
#include "settings/wifi_command.h"

namespace kelvad::cli {

namespace {

constexpr const char* kKeyFileOption = "key-file";

Result<PrinterCommand> BuildWifi(const CliArgs& args) {
    const SettingCommand& command = SettingCommandNamed("wifi");
    SettingsProfile profile;
    if (auto refused = ReadSettingOptions(args, command, profile)) return *refused;
    WifiValues& values = *profile.wifi;
    if (!args.UsageErrors().empty()) return PrinterCommand{};
    if (values.security == WifiSecurity::Open && args.Has(kKeyFileOption)) {
        args.UsageError("--key-file: an open network has no key");
        return PrinterCommand{};
    }

    // The SSID is refused before anyone is asked for a key.
    const bool ssidUsable = !values.ssid.empty() && values.ssid.size() <= kWifiMaxTextBytes;
    if (values.security != WifiSecurity::Open && ssidUsable) {
        auto key = ReadSecretText(args, WifiKeySource());
        if (!key) return key.notice();
        (values.security == WifiSecurity::Wpa ? values.wpaKey : values.wepKey) = std::move(key).value();
    }
    return command.build(profile);
}

}  // namespace

std::vector<CliCommand> WifiCommands() {
    CliCommand wifi = SettingsCliCommand(
        "wifi", "set the SSID, station or access-point mode and the security with its key",
        "The key (WPA pass phrase or WEP key) is read from --key-file, or else as one line of\n"
        "standard input (not echoed on a terminal); it is never taken from an argument. An open\n"
        "network reads no key. Without --security the command is built as for WEP, as on the\n"
        "Wi-Fi page when no security is chosen. --dry-run prints the bytes, key included.");
    wifi.options.push_back({kKeyFileOption, "PATH", "read the key from PATH (\"-\" for all of standard input)"});
    wifi.build = BuildWifi;
    return {wifi};
}

}  // namespace kelvad::cli
