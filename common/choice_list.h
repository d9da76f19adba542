#pragma once
// Drop-down lists of the settings pages as data: each entry's fixed English
// text and the byte it sends. The pages fill their lists from these tables and
// the command-line tool accepts the same texts, so both send the same bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/result.h"
#include "common/text.h"

namespace kelvad {

struct ChoiceEntry {
    std::string_view text;
    std::uint8_t value;
};

// The value byte of the entry at `index`; an index outside the list is refused
// (a caller's mistake: the lists always have an entry chosen).
Result<std::uint8_t> ChoiceValue(std::span<const ChoiceEntry> list, int index);

// The displayed text of a list entry: a table row's `text`, or the entry
// itself where the list is plain texts.
template <class Entry>
std::string_view EntryText(const Entry& entry) {
    if constexpr (requires { entry.text; }) {
        return entry.text;
    } else {
        return std::string_view(entry);
    }
}

// The first word of a displayed text: up to a blank or a bracket, so that
// "CP437 [U.S.A., Standard Europe]" and "CP720[Arabic]" are CP437 and CP720.
std::string_view LeadingWord(std::string_view text);

// The index of the entry named by `wanted`: its displayed text (letter case
// ignored), its decimal index, or the first word of exactly one entry's text
// (typing "CP437" is easier than the whole label; a number is always an index,
// never a first word like the "1" of "1 bit"). The text wins, so an entry
// such as "9600" is that entry and not an index. Works on tables and on plain
// text lists.
template <class List>
std::optional<int> FindChoice(const List& list, std::string_view wanted) {
    int index = 0;
    for (const auto& entry : list) {
        if (EqualsIgnoringCase(EntryText(entry), wanted)) return index;
        ++index;
    }
    const bool digitsOnly = wanted.find_first_not_of("0123456789") == std::string_view::npos;
    std::optional<int> byWord;
    int position = 0;
    for (const auto& entry : list) {
        if (!digitsOnly && EqualsIgnoringCase(LeadingWord(EntryText(entry)), wanted)) {
            if (byWord) return std::nullopt;  // more than one entry starts so: name it in full
            byWord = position;
        }
        ++position;
    }
    if (byWord) return byWord;
    if (wanted.empty() || wanted.size() > 3) return std::nullopt;
    int number = 0;
    for (char c : wanted) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number >= index) return std::nullopt;
    return number;
}

}  // namespace kelvad
