#pragma once

#include <string>
#include <vector>

namespace kelvad {

// The order in which the main window's drop-down lists keep their entries:
// alphabetical without regard to case (ASCII), entries that differ only in
// case in byte order, so the first entry is the alphabetically first one.
void SortListEntries(std::vector<std::string>& entries);

}  // namespace kelvad
