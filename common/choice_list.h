#pragma once
// Drop-down lists of the settings pages as data: each entry's fixed English
// text and the byte it sends. The pages fill their lists from these tables and
// the command-line tool accepts the same texts, so both send the same bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The index of a list of `count` entries written as "#N" (`text` is what
// follows the '#'): one to three decimal digits below `count`.
std::optional<int> ParseChoiceIndex(std::string_view text, int count);

// The index of the entry named by `wanted`: its displayed text (letter case
// ignored), the first word of exactly one entry's text ("CP437", and numbers
// too: "1" is "1 bit", "7" is "7 bits"), or its index in the explicit form
// "#N". A bare number is never an index, so it cannot name another entry than
// the one it reads as; one that starts no entry is refused. The text wins over
// first words, so "Iran" is that entry, not "Iran II". Works on tables and on
// plain text lists.
template <class List>
std::optional<int> FindChoice(const List& list, std::string_view wanted) {
    if (wanted.empty()) return std::nullopt;
    int count = 0;
    for (const auto& entry : list) {
        if (EqualsIgnoringCase(EntryText(entry), wanted)) return count;
        ++count;
    }
    if (wanted.front() == '#') return ParseChoiceIndex(wanted.substr(1), count);
    std::optional<int> byWord;
    int position = 0;
    for (const auto& entry : list) {
        if (EqualsIgnoringCase(LeadingWord(EntryText(entry)), wanted)) {
            if (byWord) return std::nullopt;  // more than one entry starts so: name it in full
            byWord = position;
        }
        ++position;
    }
    return byWord;
}

// The displayed texts of a list: what a profile writes, what the shell
// completion offers.
template <class List>
std::vector<std::string> ChoiceTexts(const List& entries) {
    std::vector<std::string> texts;
    for (const auto& entry : entries) texts.emplace_back(EntryText(entry));
    return texts;
}

// "\"A\", \"B\" (or the index #0-#1)"; `entries` is a table or plain texts.
template <class List>
std::string ChoiceHelp(const List& entries) {
    std::string text;
    int count = 0;
    for (const auto& entry : entries) text += (count++ == 0 ? "\"" : ", \"") + std::string(EntryText(entry)) + "\"";
    return text + " (or the index #0-#" + std::to_string(count - 1) + ")";
}

}  // namespace kelvad
