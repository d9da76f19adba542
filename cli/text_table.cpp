/*
 * Lays rows out as columns, each padded to its widest cell plus two blanks, after a first pass
 * that measures every row; a short row simply ends early.
 */
#include "cli/text_table.h"

#include <algorithm>

namespace kelvad::cli {

void PrintTextTable(std::ostream& out, const std::vector<TextRow>& rows) {
    std::vector<std::size_t> widths;
    for (const TextRow& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const TextRow& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // No blanks after the last cell of a line.
            if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        out << line << '\n';
    }
}

}  // namespace kelvad::cli
