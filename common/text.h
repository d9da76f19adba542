#pragma once
// Small text helpers shared by the core.

#include <string>
#include <string_view>

namespace kelvad {

// ASCII letters in lower case; every other byte (UTF-8 included) unchanged,
// whatever the locale.
char LowerAscii(char c);
std::string LowerAscii(std::string_view text);

// True when the two texts are equal apart from ASCII letter case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// `text` without the `blanks` at either end.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " \t");

// The operator's reading of an errno value ("Permission denied"). Safe on the
// worker threads that sends run on, unlike std::strerror.
std::string OsReason(int error);

}  // namespace kelvad
