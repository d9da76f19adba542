#pragma once
// A settings field's value as a profile line holds it, and back.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "settings/setting_fields.h"

namespace kelvad {

// A choice's entry text ("#N" for an index outside its list, so that reading
// refuses it; nothing when no entry is chosen), on or off, the number, the
// dotted address, the MAC fields joined by '.', a text quoted (bare while it
// is all digits where the field allows that). Quoted: a MAC field that holds
// more than digits.
std::optional<std::string> FieldValueText(const SettingField& field, const FieldValue& value);

// The value a profile names, or the refusal: not in the list, not a switch,
// not a number, not an address or not six MAC fields. The field's own check
// is the caller's.
Result<FieldValue> ReadFieldValue(const SettingField& field, std::string_view text);

// The index of the entry `text` names: a short name first, then the list's
// own ways (FindChoice).
std::optional<int> FindFieldEntry(const SettingField& field, std::string_view text);
// The entry a short name of the field names ("TKIP", "enable"), any case.
std::optional<int> FindFieldAlias(const SettingField& field, std::string_view text);

}  // namespace kelvad
