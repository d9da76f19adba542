/*
 * Sorts list entries without regard to ASCII case, comparing folded bytes unsigned. Entries that
 * fold equal fall back to plain byte order, so the sort has a total order.
 */
#include "devices/list_order.h"

#include <algorithm>

#include "common/text.h"

namespace kelvad {

// Bytes compare unsigned, as std::string does, so UTF-8 names sort after ASCII.
static unsigned FoldCase(char c) {
    return static_cast<unsigned char>(LowerAscii(c));
}

static bool FoldedLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldCase(x) < FoldCase(y); });
}

static bool ListsBefore(const std::string& a, const std::string& b) {
    if (FoldedLess(a, b)) return true;
    if (FoldedLess(b, a)) return false;
    // Only case-only variants reach here: "LP" sorts before "lp" since 'L' is 76 and 'l' is 108.
    return a < b;
}

void SortListEntries(std::vector<std::string>& entries) {
    std::sort(entries.begin(), entries.end(), ListsBefore);
}

}  // namespace kelvad
