/*
 * Looks up a list entry's byte by its index and reads the two parts of a typed choice: the "#N"
 * index and an entry's first word. FindChoice in the header uses both.
 */
#include "common/choice_list.h"

namespace kelvad {

Result<std::uint8_t> ChoiceValue(std::span<const ChoiceEntry> list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return Notice::Literal("No such entry in the list");
    }
    return list[static_cast<std::size_t>(index)].value;
}

std::optional<int> ParseChoiceIndex(std::string_view text, int count) {
    // Three digits at most keep the number below 1000, so it cannot overflow. A lone "#" leaves
    // empty text and is refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number >= count) return std::nullopt;
    return number;
}

std::string_view LeadingWord(std::string_view text) {
    const auto end = text.find_first_of(" [");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace kelvad
