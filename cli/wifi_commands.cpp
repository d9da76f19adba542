// wifi: the Wi-Fi page's Set. The key never comes from an argument (the
// process list shows arguments): it is read from --key-file or standard input,
// and only when the chosen security sends one.

#include <array>

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "cli/secret_input.h"
#include "settings/wifi_command.h"

namespace kelvad::cli {

namespace {

constexpr const char* kKeyFileOption = "key-file";

struct SecurityEntry {
    std::string_view text;
    WifiSecurity security;
};

// The page's three radio buttons. Without --security none is chosen, as when
// the page opens, and the command is built as for WEP.
constexpr std::array<SecurityEntry, 3> kSecurityEntries{{
    {"OPEN(No Keys)", WifiSecurity::Open},
    {kWifiWpaRadioText, WifiSecurity::Wpa},
    {kWifiWepRadioText, WifiSecurity::Wep},
}};

WifiSecurity SecurityOption(const CliArgs& args) {
    const auto text = args.Value("security");
    if (!text) return WifiSecurity::NoneChosen;
    // Short names as well as the buttons' texts.
    if (EqualsIgnoringCase(*text, "open")) return WifiSecurity::Open;
    if (EqualsIgnoringCase(*text, "wpa")) return WifiSecurity::Wpa;
    const int index = args.Choice("security", kSecurityEntries, -1);
    return index < 0 ? WifiSecurity::NoneChosen : kSecurityEntries[static_cast<std::size_t>(index)].security;
}

// The page spells the cipher "TPIK"; the usual spelling TKIP names it too.
int EncryptionOption(const CliArgs& args) {
    if (const auto text = args.Value("encryption"); text && EqualsIgnoringCase(*text, "TKIP")) {
        return *FindChoice(kWpaEncryptionEntries, "TPIK");
    }
    return args.Choice("encryption", kWpaEncryptionEntries, 0);
}

Result<PrinterCommand> BuildWifi(const CliArgs& args) {
    WifiValues values;
    values.ssid = args.Text("ssid", "");
    values.modeIndex = args.Choice("mode", kWifiModeEntries, 0);
    values.security = SecurityOption(args);
    values.wpaTypeIndex = args.Choice("wpa-type", kWpaTypeEntries, 0);
    values.wpaEncryptionIndex = EncryptionOption(args);
    values.wepTypeIndex = args.Choice("wep-type", kWepTypeEntries, 0);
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
    return BuildWifiCommand(values);
}

}  // namespace

std::vector<CliCommand> WifiCommands() {
    CliCommand wifi;
    wifi.name = "wifi";
    wifi.summary = "set the SSID, station or access-point mode and the security with its key";
    wifi.details =
        "The key (WPA pass phrase or WEP key) is read from --key-file, or else as one line of\n"
        "standard input (not echoed on a terminal); it is never taken from an argument. An open\n"
        "network reads no key. Without --security the command is built as for WEP, as on the\n"
        "Wi-Fi page when no security is chosen. --dry-run prints the bytes, key included.";
    wifi.options = {
        {"ssid", "NAME", "network name (required; at most 255 bytes)"},
        {"mode", "MODE", ChoiceHelp(kWifiModeEntries) + "; default \"STA\"", ChoiceTexts(kWifiModeEntries)},
        {"security", "SECURITY", ChoiceHelp(kSecurityEntries) + ", or open, wpa; default none (as WEP)",
         ChoiceTexts(kSecurityEntries)},
        {"wpa-type", "TYPE", ChoiceHelp(kWpaTypeEntries) + "; default \"WPA-PSK\"", ChoiceTexts(kWpaTypeEntries)},
        {"encryption", "ENCRYPTION", ChoiceHelp(kWpaEncryptionEntries) + ", or TKIP for \"TPIK\"; default \"AES\"",
         ChoiceTexts(kWpaEncryptionEntries)},
        {"wep-type", "TYPE", ChoiceHelp(kWepTypeEntries) + "; default \"OPEN\"", ChoiceTexts(kWepTypeEntries)},
        {kKeyFileOption, "PATH", "read the key from PATH (\"-\" for all of standard input)"},
    };
    wifi.build = BuildWifi;
    return {wifi};
}

}  // namespace kelvad::cli
