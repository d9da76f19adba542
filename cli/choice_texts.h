#pragma once
// The entries of a settings list as a usage line names them.

#include <string>
#include <vector>

#include "common/choice_list.h"

namespace kelvad::cli {

// The displayed texts of a list, as the shell completion offers them.
template <class List>
std::vector<std::string> ChoiceTexts(const List& entries) {
    std::vector<std::string> texts;
    for (const auto& entry : entries) texts.emplace_back(EntryText(entry));
    return texts;
}

// A switch option's values.
inline std::vector<std::string> SwitchChoices() {
    return {"on", "off"};
}

// "\"A\", \"B\" (or the index #0-#1)"; `entries` is a table or plain texts.
template <class List>
std::string ChoiceHelp(const List& entries) {
    std::string text;
    int count = 0;
    for (const auto& entry : entries) text += (count++ == 0 ? "\"" : ", \"") + std::string(EntryText(entry)) + "\"";
    return text + " (or the index #0-#" + std::to_string(count - 1) + ")";
}

}  // namespace kelvad::cli
