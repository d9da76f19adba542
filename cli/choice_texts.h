#pragma once
// The displayed texts of a settings list, as the option parser takes them.

#include <string>
#include <string_view>
#include <vector>

namespace kelvad::cli {

template <class List>
std::vector<std::string_view> ChoiceTexts(const List& entries) {
    std::vector<std::string_view> texts;
    for (const auto& entry : entries) texts.push_back(entry.text);
    return texts;
}

// "\"A\", \"B\" (or their index 0-1)" for a usage line.
template <class List>
std::string ChoiceHelp(const List& entries) {
    std::string text;
    int count = 0;
    for (const auto& entry : entries) text += (count++ == 0 ? "\"" : ", \"") + std::string(entry.text) + "\"";
    return text + " (or the index 0-" + std::to_string(count - 1) + ")";
}

}  // namespace kelvad::cli
