#pragma once
// The profile's pages, commands and keys as data, so the text format, the
// checks and the page commands all follow one table.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "settings/settings_profile.h"

namespace kelvad {

struct ProfileSection {
    std::string_view name;  // "base", "ethernet", ...
    const char* titleId;    // the page's tab caption
};

// The pages in the Set Printer dialog's order (the Search Printer page keeps nothing).
std::span<const ProfileSection> ProfileSections();

// What one Set button of a page sends.
struct ProfileCommandInfo {
    std::string_view section;
    // Given only in full: a page default would silently change how the
    // printer is reached (its address group).
    bool keysTogether = false;
    std::function<bool(const SettingsProfile&)> present;
    // The command from the profile's values; only called when present.
    std::function<Result<PrinterCommand>(const SettingsProfile&)> build;
};

// One key of a section.
struct ProfileField {
    std::string_view section;
    std::string key;
    std::size_t command = 0;  // its position in ProfileCommands()
    std::optional<SecretField> secret;
    // The value as written; nothing when its command is not in the profile
    // (a secret: when the chosen settings do not send it, or it is empty).
    std::function<std::optional<std::string>(const SettingsProfile&)> write;
    // Puts the value's text into the profile, the command starting from its
    // page's defaults when it is not there yet; the refusal otherwise.
    std::function<std::optional<Notice>(SettingsProfile&, std::string_view)> read;
};

struct ProfileTable {
    std::vector<ProfileCommandInfo> commands;  // page order, then the order of the page's Set buttons
    std::vector<ProfileField> fields;          // page order, then the order the page shows them
};

const ProfileTable& TheProfileTable();

}  // namespace kelvad
