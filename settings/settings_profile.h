#pragma once
// A settings profile: the values of the Set Printer dialog's settings pages,
// kept in a readable text file so that they can be applied again to the same
// printer or to many.
//
// Every command a page can send is optional: a profile holds just the
// commands whose values it names, and applying it sends just those, page by
// page in the dialog's order, except that the Wi-Fi and then the Ethernet page
// go last (see BuildProfilePages).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "settings/barcode_2d_command.h"
#include "settings/base_command.h"
#include "settings/heat_time_command.h"
#include "settings/net_command.h"
#include "settings/sequence_command.h"
#include "settings/serial_interface_command.h"
#include "settings/vxm_command.h"
#include "settings/wifi_command.h"

namespace kelvad {

struct EthernetProfile {
    std::optional<NetAddressValues> address;        // IP, subnet mask, gateway in one write
    std::optional<int> dhcpIndex;                   // kDhcpEntries
    std::optional<std::array<std::string, 6>> mac;  // the six fields as typed
    std::optional<int> duplexIndex;
};

struct BlackMarkProfile {
    std::optional<bool> detection;  // enable (true) or disable
    std::optional<std::int32_t> lengthMm;
    std::optional<std::int32_t> widthMm;
    std::optional<std::int32_t> printAfterMm;
    std::optional<std::int32_t> cutAfterMm;
};

struct VxmProfile {
    std::optional<VxmParameters> parameters;
    std::optional<VxmDeviceName> deviceName;  // the PIN is a secret
    std::optional<VxmModelName> modelName;
};

// One entry index per row of kEmulationRows, in that order.
struct EmulationProfile {
    std::array<std::optional<int>, 6> rows;
};

// Pages in the dialog's order; the Search Printer page stores nothing.
struct SettingsProfile {
    std::optional<BaseSettings> base;
    EthernetProfile ethernet;
    std::optional<WifiValues> wifi;  // the key is a secret
    BlackMarkProfile blackMark;
    VxmProfile vxm;
    std::optional<HeatTimeValue> heatTime;
    std::optional<Barcode2dValue> barcode2d;
    std::optional<SerialInterfaceValues> serialInterface;
    EmulationProfile emulation;
    std::optional<SequenceValues> sequence;
};

// Wi-Fi keys and PINs are written only when the operator asks for them; the
// file is then readable by its owner alone.
enum class SecretHandling { Omit, Include };

// The fields a profile may leave out for safety and that applying needs.
enum class SecretField : int { WifiKey, VxmPin };

// The profile as text: one section per page with a value, keys named after the
// fields, list choices as the page shows them.
std::string WriteProfileText(const SettingsProfile& profile, SecretHandling secrets);

// Refuses an unknown page or field, a value out of range or not in its list,
// and a field given twice, naming the line; nothing is half-read.
Result<SettingsProfile> ReadProfileText(std::string_view text);

// Written whole or not at all (a temporary file renamed over the target);
// mode 0600 when secrets are included, else 0644 before the umask.
Result<std::monostate> SaveProfileFile(const std::filesystem::path& path, const SettingsProfile& profile,
                                       SecretHandling secrets);
// Refuses what is not a regular file, or is larger than a profile can be.
Result<SettingsProfile> LoadProfileFile(const std::filesystem::path& path);

// The secrets that the profile's pages need and that it does not hold.
std::vector<SecretField> MissingSecrets(const SettingsProfile& profile);
void SetSecret(SettingsProfile& profile, SecretField field, std::string value);

// One page's commands, in the order its Set buttons stand.
struct ProfilePage {
    std::string name;     // the section name in the file: "base", "ethernet", ...
    std::string titleId;  // catalog id of the page's tab
    std::vector<PrinterCommand> commands;
};

// Every command of the profile, built and checked before any is sent: the
// first refusal is returned and nothing goes out. Pages come in the dialog's
// order, but "wifi" and then "ethernet" last, as they can move a network
// printer to another address.
Result<std::vector<ProfilePage>> BuildProfilePages(const SettingsProfile& profile);

}  // namespace kelvad
