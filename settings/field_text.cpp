/*
 * Turns a SettingField's FieldValue into profile-line text and back again, choosing the conversion
 * by the field's kind. Choice entries are matched on reading through the field's aliases first,
 * then through the list's own matching. Switch words, numbers, dotted addresses and MAC fields
 * each have their own form. Reading checks only that form.
 */
#include "settings/field_text.h"

#include <algorithm>

#include "common/choice_list.h"
#include "common/number_field.h"
#include "settings/profile_messages.h"
#include "settings/profile_value_text.h"

namespace kelvad {

namespace {

// Empty text does not count as all digits. So an empty MAC field, or an empty text, is quoted
// rather than written bare.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string MacText(const MacFields& fields) {
    std::string text;
    bool plain = true;
    // The fields are joined with '.', so {"0","17","0","0","0","0"} gives 0.17.0.0.0.0. If any
    // field is empty or holds a non-digit, the joined text is quoted as a whole.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += (i == 0 ? "" : ".") + fields[i];
        plain = plain && AllDigits(fields[i]);
    }
    return plain ? text : QuoteProfileText(text);
}

Result<FieldValue> ReadMac(std::string_view text) {
    MacFields fields;
    std::size_t count = 0;
    // Splits at every '.', storing at most fields.size() pieces but counting all of them. The
    // count ends equal to the number of dots. "1.2.3.4.5.6" gives 5 and passes, "1.2.3" gives 2
    // and is refused, and empty text gives 0 and is refused. The digits are not checked here.
    for (std::size_t start = 0;; ++count) {
        const std::size_t dot = text.find('.', start);
        // On the last piece dot is npos, and substr clamps the length to the rest of the text.
        if (count < fields.size()) fields[count] = std::string(text.substr(start, dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count + 1 != fields.size()) return Notice::Error(kProfileBadMacId);
    return FieldValue(std::move(fields));
}

// The switch's own names after the field's further ones.
std::optional<bool> FindSwitch(const SettingField& field, std::string_view text) {
    // A field alias wins over the plain words, and it means on only when its index is 1.
    if (const auto alias = FindFieldAlias(field, text)) return *alias == 1;
    for (const ChoiceAlias alias : {ChoiceAlias{"off", 0}, {"on", 1}, {"0", 0}, {"1", 1}}) {
        if (EqualsIgnoringCase(alias.text, text)) return alias.index == 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> FindFieldAlias(const SettingField& field, std::string_view text) {
    for (const ChoiceAlias& alias : field.aliases) {
        if (EqualsIgnoringCase(alias.text, text)) return alias.index;
    }
    return std::nullopt;
}

std::optional<int> FindFieldEntry(const SettingField& field, std::string_view text) {
    if (const auto alias = FindFieldAlias(field, text)) return alias;
    return FindChoice(field.entries, text);
}

// Writes nothing back for one case only: a negative choice index on a field that has noneText.
std::optional<std::string> FieldValueText(const SettingField& field, const FieldValue& value) {
    switch (field.kind) {
        case FieldKind::Choice: {
            const int index = std::get<int>(value);
            if (index >= 0 && static_cast<std::size_t>(index) < field.entries.size()) {
                return field.entries[static_cast<std::size_t>(index)];
            }
            // Without noneText, a negative index falls through, so -1 is written as "#-1".
            if (index < 0 && !field.noneText.empty()) return std::nullopt;
            // Not an entry (the pages always have one chosen): written so that reading refuses it.
            return "#" + std::to_string(index);
        }
        case FieldKind::Switch: return std::string(std::get<bool>(value) ? "on" : "off");
        case FieldKind::Number: return std::to_string(std::get<int>(value));
        case FieldKind::Address: return DottedText(std::get<Ipv4Octets>(value));
        case FieldKind::Mac: return MacText(std::get<MacFields>(value));
        case FieldKind::Text:
        case FieldKind::Secret: {
            const std::string& text = std::get<std::string>(value);
            // On a bareDigits field "1234" stays bare, while "12a" or empty text is quoted.
            return field.bareDigits && AllDigits(text) ? text : QuoteProfileText(text);
        }
    }
    return std::nullopt;
}

Result<FieldValue> ReadFieldValue(const SettingField& field, std::string_view text) {
    switch (field.kind) {
        case FieldKind::Choice: {
            const auto index = FindFieldEntry(field, text);
            if (!index) return Notice::Error(kProfileNotInListId);
            return FieldValue(*index);
        }
        case FieldKind::Switch: {
            const auto on = FindSwitch(field, text);
            if (!on) return Notice::Error(kProfileBadSwitchId);
            return FieldValue(*on);
        }
        case FieldKind::Number: {
            const auto number = ParseNumberField(text);
            // The number parser's own notice is passed through unchanged.
            if (!number) return number.notice();
            return FieldValue(*number);
        }
        case FieldKind::Address: {
            const auto octets = ParseDottedIpv4(text);
            if (!octets) return Notice::Error(kProfileBadAddressId);
            return FieldValue(*octets);
        }
        case FieldKind::Mac: return ReadMac(text);
        case FieldKind::Text:
        // Text and Secret take the line as it stands, so nothing is refused.
        case FieldKind::Secret: return FieldValue(std::string(text));
    }
    // Reached only for a kind that none of the cases above covers.
    return Notice::Error(kProfileBadLineId);
}

}  // namespace kelvad
