/*
 * Provides ASCII-only case folding and comparison, blank trimming, and errno text for the core's
 * messages.
 */
#include "common/text.h"

#include <cstring>

namespace kelvad {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    // Bytes of 0x80 and above lie outside 'A'-'Z' whether char is signed or not, so UTF-8 passes
    // through unchanged.
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Folding never changes the byte count, so texts of different lengths differ at once.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string OsReason(int error) {
    char buffer[256];
    // GNU strerror_r: the text may live in `buffer` or be a static string.
    return ::strerror_r(error, buffer, sizeof buffer);
}

std::string_view TrimBlanks(std::string_view text, std::string_view blanks) {
    const auto first = text.find_first_not_of(blanks);
    // Text that is empty or all blanks gives an empty view. Otherwise find_last_not_of cannot
    // return npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace kelvad
