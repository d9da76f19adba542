// What applying a profile sends, page by page, and the secrets it still needs.

#include "settings/setting_fields.h"
#include "settings/settings_profile.h"

namespace kelvad {

std::vector<SecretField> MissingSecrets(const SettingsProfile& profile) {
    std::vector<SecretField> missing;
    if (const auto& wifi = profile.wifi; wifi && wifi->security != WifiSecurity::Open) {
        const std::string& key = wifi->security == WifiSecurity::Wpa ? wifi->wpaKey : wifi->wepKey;
        if (key.empty()) missing.push_back(SecretField::WifiKey);
    }
    if (const auto& name = profile.vxm.deviceName; name && name->pin.empty()) missing.push_back(SecretField::VxmPin);
    return missing;
}

void SetSecret(SettingsProfile& profile, SecretField field, std::string value) {
    switch (field) {
        case SecretField::WifiKey:
            // The key field that the chosen security reads; an open network has none.
            if (!profile.wifi || profile.wifi->security == WifiSecurity::Open) return;
            (profile.wifi->security == WifiSecurity::Wpa ? profile.wifi->wpaKey : profile.wifi->wepKey) =
                std::move(value);
            return;
        case SecretField::VxmPin:
            if (profile.vxm.deviceName) profile.vxm.deviceName->pin = std::move(value);
            return;
    }
}

namespace {

// The Wi-Fi and Ethernet pages can move a network printer to another address:
// sent earlier, they would leave every later page going to the old one. So
// they go last, Ethernet after Wi-Fi, because a printer reached over its
// Ethernet port must take every other page before it moves. The file keeps
// the dialog's order; only sending changes.
std::vector<ProfileSection> SendingOrder() {
    const auto movesPrinter = [](const ProfileSection& section) {
        return section.name == "wifi" || section.name == "ethernet";
    };
    std::vector<ProfileSection> order;
    for (const ProfileSection& section : ProfileSections()) {
        if (!movesPrinter(section)) order.push_back(section);
    }
    for (const std::string_view last : {"wifi", "ethernet"}) {
        for (const ProfileSection& section : ProfileSections()) {
            if (section.name == last) order.push_back(section);
        }
    }
    return order;
}

}  // namespace

Result<std::vector<ProfilePage>> BuildProfilePages(const SettingsProfile& profile) {
    const SettingsTable& table = TheSettingsTable();
    std::vector<ProfilePage> pages;
    for (const ProfileSection& section : SendingOrder()) {
        ProfilePage page{std::string(section.name), section.titleId, {}};
        for (const SettingCommand& command : table.commands) {
            if (command.section != section.name || !command.present(profile)) continue;
            auto bytes = command.build(profile);
            if (!bytes) return bytes.notice();
            page.commands.push_back(std::move(bytes).value());
        }
        if (!page.commands.empty()) pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace kelvad
