#pragma once
// Rows printed as columns, each as wide as its widest cell plus two blanks.

#include <ostream>
#include <string>
#include <vector>

namespace kelvad::cli {

using TextRow = std::vector<std::string>;

// The first row is the heading; rows may be shorter than the heading.
void PrintTextTable(std::ostream& out, const std::vector<TextRow>& rows);

}  // namespace kelvad::cli
