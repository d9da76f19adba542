#pragma once
// The Wi-Fi command: network name, station or access-point mode, and the
// security of the link with its key.
//
//   1F 77 L ssid[L] S1 S2 K key[K] mode
//
// The values hold the keys the operator typed; nothing here writes them
// anywhere but into the command.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/choice_list.h"
#include "common/result.h"

namespace kelvad {

// Which security radio button is chosen; none is when the page opens, and the
// command is then built as for WEP.
enum class WifiSecurity { NoneChosen, Open, Wpa, Wep };

// The entries' values: the mode byte; S1 for the WPA type; S2 for the encryption.
inline constexpr std::array<ChoiceEntry, 2> kWifiModeEntries{{{"STA", 0x00}, {"AP", 0x01}}};
inline constexpr std::array<ChoiceEntry, 2> kWpaTypeEntries{{{"WPA-PSK", 0x02}, {"WPA2-PSK", 0x03}}};
inline constexpr std::array<ChoiceEntry, 2> kWpaEncryptionEntries{{{"AES", 0x01}, {"TPIK", 0x00}}};

struct WepTypeEntry {
    std::string_view text;
    std::uint8_t s1;
    std::uint8_t s2;
};
inline constexpr std::array<WepTypeEntry, 2> kWepTypeEntries{{{"OPEN", 0x00, 0x01}, {"SHARE", 0x01, 0x00}}};

// The radio buttons' texts that are fixed (the open one comes from the catalog).
inline constexpr const char* kWifiWpaRadioText = "WPA-PSK/WPA2-PSK";
inline constexpr const char* kWifiWepRadioText = "WEP";

// The length bytes of the SSID and the key hold at most this many bytes.
inline constexpr std::size_t kWifiMaxTextBytes = 255;

struct WifiValues {
    std::string ssid;  // UTF-8, sent as is
    int modeIndex = 0;
    WifiSecurity security = WifiSecurity::NoneChosen;
    int wpaTypeIndex = 0;
    int wpaEncryptionIndex = 0;
    std::string wpaKey;  // read only when WPA is chosen
    int wepTypeIndex = 0;
    std::string wepKey;  // read when WEP (or nothing) is chosen
};

// Checks in this order: SSID empty (PO_GSTR_WIFI_SSID_EMPTY_ERR), SSID longer
// than 255 bytes (PO_GSTR_WIFI_SSID_TOO_LONG), then the chosen key empty
// (PO_GSTR_WIFI_PSKKEY_ERR / PO_GSTR_WIFI_WEP_KEY_ERR) or longer than 255
// bytes (PO_GSTR_WIFI_KEY_TOO_LONG).
Result<PrinterCommand> BuildWifiCommand(const WifiValues& values);

}  // namespace kelvad
