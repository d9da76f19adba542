// The profile's text: "# comment" lines, one "[page]" per page, "key = value"
// lines. Whole lines only: a '#' after '=' is part of the value ("#6" names
// list entry 6).

#include <map>
#include <set>
#include <utility>

#include "common/text.h"
#include "settings/field_text.h"
#include "settings/profile_messages.h"
#include "settings/profile_value_text.h"
#include "settings/setting_fields.h"
#include "settings/settings_profile.h"

namespace kelvad {

namespace {

// A UTF-8 byte order mark is dropped once, before the first line, so files from editors that add
// one still read.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The section must be one of ProfileSections, matched by exact name after trimming.
bool KnownSection(std::string_view name) {
    for (const ProfileSection& section : ProfileSections()) {
        if (section.name == name) return true;
    }
    return false;
}

// After every line was read: an address group given only in part, and any
// command its builder refuses (an SSID left out), named at the command's
// first line. Missing secrets are no fault here: they are asked for later.
std::optional<Notice> CheckCommands(const SettingsProfile& profile, const std::map<std::size_t, int>& firstLines,
                                    const std::set<const SettingField*>& given) {
    const SettingsTable& table = TheSettingsTable();
    // The builders run on a copy in which every missing secret holds "-". A key or PIN left out of
    // the file therefore does not trip the builders' empty-text refusals, and the caller's profile
    // stays unchanged.
    SettingsProfile withSecrets = profile;
    for (SecretField secret : MissingSecrets(profile)) SetSecret(withSecrets, secret, "-");
    for (const auto& [command, line] : firstLines) {
        const SettingCommand& info = table.commands[command];
        // For a command whose keys go together, every one of its fields must have had its own
        // line. The first absent field is named at the command's first line.
        if (info.keysTogether) {
            for (const SettingField* field : FieldsOf(command)) {
                if (!given.contains(field)) {
                    return AtProfileLine(Notice::Error(kProfilePartialAddressId), line, field->key);
                }
            }
        }
        // The builder's own refusal is reported at the first line that gave this command a value.
        if (auto built = info.build(withSecrets); !built) return AtProfileLine(built.notice(), line);
    }
    return std::nullopt;
}

// The value's text; nothing when its command is not in the profile (a
// secret: when the chosen settings do not send it, or it is empty).
std::optional<std::string> WrittenValue(const SettingField& field, const SettingsProfile& profile) {
    const auto value = field.get(profile);
    if (!value) return std::nullopt;
    // A secret holds a string. When it is empty, or the chosen settings do not send it, it gets no
    // line at all, not even the "not saved" comment.
    if (field.secret && (std::get<std::string>(*value).empty() || !field.sent(profile))) return std::nullopt;
    return FieldValueText(field, *value);
}

std::optional<Notice> ReadInto(const SettingField& field, SettingsProfile& profile, std::string_view text) {
    auto value = ReadFieldValue(field, text);
    if (!value) return value.notice();
    // The check runs after parsing and before set, so a refused value never reaches the profile.
    if (field.check) {
        if (auto refused = field.check(*value)) return refused;
    }
    field.set(profile, *value);
    return std::nullopt;
}

}  // namespace

std::string WriteProfileText(const SettingsProfile& profile, SecretHandling secrets) {
    std::string text =
        "# Kelvad Printer Tool settings profile: the values of the Set Printer pages.\n"
        "# Written by Kelvad Printer Tool " KELVAD_VERSION
        "; apply it from Set Printer or with \"kelvad-printer apply FILE\".\n";
    // Sections follow ProfileSections and fields follow table order. A section with no written
    // value gets no "[name]" header, so an empty profile is only the two comment lines.
    for (const ProfileSection& section : ProfileSections()) {
        std::string lines;
        for (const SettingField& field : TheSettingsTable().fields) {
            if (field.section != section.name) continue;
            const auto value = WrittenValue(field, profile);
            if (!value) continue;
            const std::string key(field.key);
            if (field.secret && secrets == SecretHandling::Omit) {
                // The reader skips this comment line, so a profile saved without secrets reads
                // back with those secrets missing.
                lines += "# " + key + " is not saved; it is asked for when the profile is applied\n";
            } else {
                lines += key + " = " + *value + "\n";
            }
        }
        if (!lines.empty()) text += "\n[" + std::string(section.name) + "]\n" + lines;
    }
    return text;
}

Result<SettingsProfile> ReadProfileText(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    SettingsProfile profile;
    std::string_view section;
    std::map<const SettingField*, int> lineOf;
    std::map<std::size_t, int> firstLineOfCommand;
    int number = 0;
    // Using "<=" reads a last line that has no newline. A text ending in '\n' yields one extra
    // empty line, which is skipped. lineNumber counts from 1.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const int lineNumber = number + 1;
        // CRLF line ends are accepted.
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#') continue;

        if (line.front() == '[') {
            // "[wifi" is a bad line. The name is trimmed, so "[ wifi ]" names the "wifi" section.
            if (line.back() != ']') return AtProfileLine(Notice::Error(kProfileBadLineId), lineNumber);
            const std::string_view name = TrimBlanks(line.substr(1, line.size() - 2));
            if (!KnownSection(name)) {
                return AtProfileLine(Notice::Error(kProfileUnknownSectionId), lineNumber,
                                     "[" + std::string(name) + "]");
            }
            section = name;
            continue;
        }

        const auto equals = line.find('=');
        if (equals == std::string_view::npos) return AtProfileLine(Notice::Error(kProfileBadLineId), lineNumber);
        const std::string_view key = TrimBlanks(line.substr(0, equals));
        const SettingField* field = FindSettingField(section, key);
        if (!field) return AtProfileLine(Notice::Error(kProfileUnknownFieldId), lineNumber, key);
        // Repeats are found by field, not by key text, so the same key under two sections counts
        // as two fields.
        if (lineOf.contains(field)) return AtProfileLine(Notice::Error(kProfileRepeatedFieldId), lineNumber, key);
        auto value = ReadProfileValue(TrimBlanks(line.substr(equals + 1)));
        if (!value) return AtProfileLine(value.notice(), lineNumber, key);
        // Any refusal returns at once, so no partly read profile ever leaves this function.
        if (auto refused = ReadInto(*field, profile, *value)) return AtProfileLine(*refused, lineNumber, key);
        lineOf[field] = lineNumber;
        // emplace leaves an existing entry alone, so each command keeps the line of its first
        // field.
        firstLineOfCommand.emplace(field->command, lineNumber);
    }
    std::set<const SettingField*> given;
    for (const auto& [field, line] : lineOf) given.insert(field);
    // The whole-profile checks run only after every line was accepted.
    if (auto refused = CheckCommands(profile, firstLineOfCommand, given)) return *refused;
    return profile;
}

}  // namespace kelvad
