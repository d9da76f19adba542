#pragma once
// The settings pages' fields, described once: each field's profile key, its
// command-line option and help, its default, its kind and where it lives in
// the page's settings. The profile file, the command line's options and their
// help all follow this table, so a field, a default or a list is changed here
// and nowhere else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/bytes.h"
#include "common/ipv4_address.h"
#include "common/notice.h"
#include "common/result.h"

namespace kelvad {

struct SettingsProfile;            // settings/settings_profile.h
enum class SecretField : int;  // settings/settings_profile.h

enum class FieldKind {
    Choice,   // an entry of a list, by its index
    Switch,   // a check box
    Number,   // a whole number in a range (the page's builder refuses the rest)
    Address,  // dotted IPv4
    Mac,      // the six MAC fields as typed
    Text,     // free text, at most `max` bytes when `max` is given
    Secret,   // a key or PIN: never an argument, written to a profile only on request
};

using MacFields = std::array<std::string, 6>;
// A field's value: the entry index of a choice (int), a switch, a number
// (int), an address, the MAC fields, a text.
using FieldValue = std::variant<int, bool, std::string, Ipv4Octets, MacFields>;

// Another name an entry is read by ("TKIP" for "TPIK", "enable").
struct ChoiceAlias {
    std::string_view text;
    int index;
};

struct SettingField {
    std::string_view section{};  // the page: "base", "ethernet", ...
    std::size_t command = 0;   // its position in SettingsTable::commands
    std::string_view key{};      // the profile's key
    // The command line's option; empty when the command takes the value as
    // its argument, or does not take it at all.
    std::string_view option{};
    std::string_view valueName{};  // "RATE", "A.B.C.D"; for an argument, its name in the help
    // The help, in which {list} stands for the entries as "A, B or C",
    // {choices} for them quoted with their indexes, {default} for the default,
    // {min} and {max} for the range. Without {default} the field has none to
    // show (the command needs it given).
    std::string_view help{};
    FieldKind kind = FieldKind::Text;
    std::vector<std::string> entries{};  // a choice's list
    std::vector<ChoiceAlias> aliases{};  // further names of a choice's or switch's entries
    std::string_view noneText{};         // what a choice without an entry means ("none (as WEP)")
    std::int32_t min = 0;
    std::int32_t max = 0;     // a number's range; a text's most bytes (0: no limit here)
    bool bareDigits = false;  // a text written without quotes while it is all digits
    std::optional<SecretField> secret{};
    FieldValue defaultValue{};

    // The value; nothing when its command is not in the profile.
    std::function<std::optional<FieldValue>(const SettingsProfile&)> get{};
    // Sets the value, the command starting from its page's defaults when it is
    // not in the profile yet.
    std::function<void(SettingsProfile&, const FieldValue&)> set{};
    // The page's refusal of this value on its own; empty when any value of the
    // kind is taken.
    std::function<std::optional<Notice>(const FieldValue&)> check{};
    // A secret: whether the settings chosen with it send it.
    std::function<bool(const SettingsProfile&)> sent{};
};

// What one Set button of a page sends.
struct SettingCommand {
    std::string_view section;
    // The command line's command that sends it ("net ip"); empty when it has
    // none of its own.
    std::string_view name;
    // Given only in full: a page default would silently change how the
    // printer is reached (its address group).
    bool keysTogether = false;
    std::function<bool(const SettingsProfile&)> present;
    // The command from the profile's values; only called when present.
    std::function<Result<PrinterCommand>(const SettingsProfile&)> build;
};

struct SettingsTable {
    std::vector<SettingCommand> commands;  // page order, then the order of the page's Set buttons
    std::vector<SettingField> fields;      // page order, then the order the page shows them
};

const SettingsTable& TheSettingsTable();

struct ProfileSection {
    std::string_view name;  // "base", "ethernet", ...
    const char* titleId;    // the page's tab caption
};

// The pages in the Set Printer dialog's order (the Search Printer page keeps nothing).
std::span<const ProfileSection> ProfileSections();

// The command the command line names so ("base", "vxm params"); null for none.
const SettingCommand* FindSettingCommand(std::string_view name);
// The position of a command in the table.
std::size_t CommandIndex(const SettingCommand& command);
// The fields of the command at `index`, in the page's order.
std::vector<const SettingField*> FieldsOf(std::size_t index);
std::vector<const SettingField*> FieldsOf(const SettingCommand& command);
// The field of a section by its key; null for none.
const SettingField* FindSettingField(std::string_view section, std::string_view key);

// The default as the help shows it: a choice's entry (or the short name that
// names it), on or off, the number, the address, a text as a profile holds it.
std::string DefaultText(const SettingField& field);
// The help with its placeholders filled in.
std::string FieldHelp(const SettingField& field);
// "A, B or C".
std::string JoinedWithOr(std::span<const std::string> texts);

}  // namespace kelvad
