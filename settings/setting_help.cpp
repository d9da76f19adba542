// The settings fields' help texts, their defaults filled in from the table.

#include "common/choice_list.h"
#include "settings/field_text.h"
#include "settings/setting_fields.h"

namespace kelvad {

namespace {

// Each search resumes just past the inserted value, so a value that itself contains the
// placeholder is not replaced again; with "{min}" as the placeholder, "{min} to {min}" and the
// value "0" become "0 to 0".
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

// Entries are separated by ", ", and the last by " or ": {"A", "B", "C"} gives "A, B or C", {"A",
// "B"} gives "A or B", a single entry stands alone, and an empty list gives "".
std::string JoinedWithOr(std::span<const std::string> texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += i + 1 == texts.size() ? " or " : ", ";
        joined += texts[i];
    }
    return joined;
}

// A choice field's default is an entry index. An alias for that index wins, then the none text for
// a negative index; otherwise FieldValueText formats the value, and "" is used when it gives
// nothing.
std::string DefaultText(const SettingField& field) {
    if (field.kind == FieldKind::Choice) {
        const int index = std::get<int>(field.defaultValue);
        // The short name, where the list's entry has one ("enable" for "2D Barcode Enable").
        for (const ChoiceAlias& alias : field.aliases) {
            if (alias.index == index) return std::string(alias.text);
        }
        if (index < 0 && !field.noneText.empty()) return std::string(field.noneText);
    }
    return FieldValueText(field, field.defaultValue).value_or("");
}

std::string FieldHelp(const SettingField& field) {
    std::string help(field.help);
    ReplaceAll(help, "{list}", JoinedWithOr(field.entries));
    ReplaceAll(help, "{choices}", ChoiceHelp(field.entries));
    ReplaceAll(help, "{default}", DefaultText(field));
    ReplaceAll(help, "{min}", std::to_string(field.min));
    ReplaceAll(help, "{max}", std::to_string(field.max));
    return help;
}

}  // namespace kelvad
