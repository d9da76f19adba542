#pragma once
// The entries of a settings list as a usage line names them.

#include <string>

#include "common/choice_list.h"

namespace kelvad::cli {

// "\"A\", \"B\" (or the index #0-#1)"; `entries` is a table or plain texts.
template <class List>
std::string ChoiceHelp(const List& entries) {
    std::string text;
    int count = 0;
    for (const auto& entry : entries) text += (count++ == 0 ? "\"" : ", \"") + std::string(EntryText(entry)) + "\"";
    return text + " (or the index #0-#" + std::to_string(count - 1) + ")";
}

}  // namespace kelvad::cli
