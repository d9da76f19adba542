/*
 * Assembles the Wi-Fi command from WifiValues and refuses input that cannot be sent before any
 * byte is written. BuildWifiCommand checks the SSID and looks up the mode byte. It then has
 * SecurityPart produce the S1 S2 K key section for the chosen security, and joins the pieces in
 * wire order only when every step has passed.
 */
#include "settings/wifi_command.h"

namespace kelvad {
namespace {

void AppendText(PrinterCommand& command, std::string_view text) {
    // The length is a single byte, and the cast keeps only its low 8 bits, so callers must first
    // limit the text to kWifiMaxTextBytes, as KeyPart and BuildWifiCommand do.
    command.push_back(static_cast<std::uint8_t>(text.size()));
    command.insert(command.end(), text.begin(), text.end());
}

// S1 S2 K key, or why the key cannot be sent.
Result<PrinterCommand> KeyPart(std::uint8_t s1, std::uint8_t s2, const std::string& key, const char* emptyId) {
    // The empty check comes first, and emptyId lets the refusal name the security in use.
    if (key.empty()) return Notice::Error(emptyId);
    if (key.size() > kWifiMaxTextBytes) return Notice::Error("PO_GSTR_WIFI_KEY_TOO_LONG");
    PrinterCommand part{s1, s2};
    AppendText(part, key);
    return part;
}

// Only the key field of the chosen security is looked at.
Result<PrinterCommand> SecurityPart(const WifiValues& values) {
    switch (values.security) {
        // Open sends S1, S2 and a zero key length, with no key bytes.
        case WifiSecurity::Open: return PrinterCommand{0x00, 0x00, 0x00};
        case WifiSecurity::Wpa: {
            // Each byte comes from its table; an index that ChoiceValue refuses ends the build
            // with its notice.
            auto s1 = ChoiceValue(kWpaTypeEntries, values.wpaTypeIndex);
            if (!s1) return s1.notice();
            auto s2 = ChoiceValue(kWpaEncryptionEntries, values.wpaEncryptionIndex);
            if (!s2) return s2.notice();
            return KeyPart(*s1, *s2, values.wpaKey, "PO_GSTR_WIFI_PSKKEY_ERR");
        }
        case WifiSecurity::Wep:
        case WifiSecurity::NoneChosen: break;
    }
    // WEP and no choice reach this point. The index is checked here because kWepTypeEntries holds
    // WepTypeEntry items, with S1 and S2 together, rather than ChoiceEntry values.
    if (values.wepTypeIndex < 0 || values.wepTypeIndex >= static_cast<int>(kWepTypeEntries.size())) {
        return Notice::Literal("No such entry in the list");
    }
    const WepTypeEntry& type = kWepTypeEntries[static_cast<std::size_t>(values.wepTypeIndex)];
    return KeyPart(type.s1, type.s2, values.wepKey, "PO_GSTR_WIFI_WEP_KEY_ERR");
}

}  // namespace

Result<PrinterCommand> BuildWifiCommand(const WifiValues& values) {
    // Example: SSID "ab", Open and mode index 0 give 1F 77 02 61 62 00 00 00 00, that is the
    // header, length 2, the SSID, zero S1 S2 K, and then mode byte 00.
    if (values.ssid.empty()) return Notice::Error("PO_GSTR_WIFI_SSID_EMPTY_ERR");
    if (values.ssid.size() > kWifiMaxTextBytes) return Notice::Error("PO_GSTR_WIFI_SSID_TOO_LONG");
    // The mode is looked up before the security, so a bad mode index is reported even when the key
    // is also empty.
    auto mode = ChoiceValue(kWifiModeEntries, values.modeIndex);
    if (!mode) return mode.notice();
    auto security = SecurityPart(values);
    if (!security) return security.notice();

    PrinterCommand command{0x1F, 0x77};
    AppendText(command, values.ssid);
    command.insert(command.end(), security->begin(), security->end());
    command.push_back(*mode);
    return command;
}

}  // namespace kelvad
