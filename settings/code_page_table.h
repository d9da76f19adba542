#pragma once
// The code pages and baud rates that the Base and VXM pages offer. The printer
// knows a code page by a one-byte value, which is not the row's position.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/choice_list.h"

namespace kelvad {

inline constexpr std::size_t kCodePageCount = 52;
extern const std::array<ChoiceEntry, kCodePageCount> CodePageTable;

// Interface baud rates as the lists show them; the Base page offers all six,
// the VXM page starts at "9600".
inline constexpr std::size_t kBaudRateCount = 6;
extern const std::array<std::string_view, kBaudRateCount> BaudRateTexts;

}  // namespace kelvad
