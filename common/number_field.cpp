#include "common/number_field.h"

#include <limits>

namespace kelvad {

Result<std::int32_t> ParseNumberField(std::string_view text) {
    if (text.empty()) return Notice::Error("PO_GSTR_BM_NUMBER_ERR");
    std::int64_t value = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9') return Notice::Error("PO_GSTR_BM_NUMBER_ERR");
        if (!tooLarge) {
            value = value * 10 + (c - '0');
            tooLarge = value > std::numeric_limits<std::int32_t>::max();
        }
    }
    // Checked after the whole text, so "99999999999x" is still "not a number".
    if (tooLarge) return Notice::Error("PO_GSTR_NUMBER_TOO_LARGE");
    return static_cast<std::int32_t>(value);
}

}  // namespace kelvad
