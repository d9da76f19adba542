/*
 * Case-blind text matching and index-to-byte lookup for choice lists. Lower folds only ASCII 'A'
 * to 'Z', so any other byte must match exactly.
 */
#include "settings/choice_list.h"

namespace kelvad {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Result<std::uint8_t> ChoiceValue(std::span<const ChoiceEntry> list, int index) {
    // A negative index, such as an empty combo box's -1, is refused here along with any index past
    // the end.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return Notice::Literal("No such entry in the list");
    }
    return list[static_cast<std::size_t>(index)].value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::string_view LeadingWord(std::string_view text) {
    // The entry's first word, ending at a space or a '['. "CP437 [U.S.A., Standard Europe]" gives
    // "CP437", "CP720[Arabic]" gives "CP720", and text with neither is returned whole.
    const auto end = text.find_first_of(" [");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace kelvad
