#pragma once
// The printer's code pages by the value byte that selects them, with the
// labels the tool shows.

#include <cstdint>
#include <string>

namespace kelvad::sim {

// The label, or "unknown value 0x0B" for a value the printer does not have.
std::string CodePageName(std::uint8_t value);

}  // namespace kelvad::sim
