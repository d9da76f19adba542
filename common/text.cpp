#include "common/text.h"

#include <cstring>

namespace kelvad {

static char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::string OsReason(int error) {
    char buffer[256];
    // GNU strerror_r: the text may live in `buffer` or be a static string.
    return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace kelvad
