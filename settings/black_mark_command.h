#pragma once
// Black-mark paper: detection on/off, mark length and width, print and cut
// positions after the mark, and the two test actions.

#include <cstdint>

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad {

// The four distances, entered in millimetres.
enum class BlackMarkDistance { Length, Width, PrintAfter, CutAfter };

struct BlackMarkDistanceValue {
    BlackMarkDistance distance = BlackMarkDistance::Length;
    std::int32_t millimetres = 0;
};

inline constexpr int kDotsPerMillimetre = 8;
// The printer takes the distance in dots as 16 bits: 8191 mm is 65528 dots.
inline constexpr std::int32_t kMaxBlackMarkMillimetres = 8191;
// What the page's fields start with, in BlackMarkDistance's order.
inline constexpr std::int32_t kBlackMarkDefaultMillimetres[] = {300, 10, 0, 0};

// 1F 1B 1F 80, guard, 44 (enable) or 66 (disable).
PrinterCommand BuildBlackMarkModeCommand(bool enable);

// Length/width: 1F 1B 1F 81/82, guard, dots low byte first. Print/cut after:
// GS ( F with function 1/2. A distance outside 0..8191 mm is refused
// (PO_GSTR_BM_NUMBER_RANGE_ERR) rather than cut to its low bits.
Result<PrinterCommand> BuildBlackMarkDistanceCommand(const BlackMarkDistanceValue& value);

// "HELLO WNRLD!", LF, FF: prints a line and feeds to the next mark.
PrinterCommand BuildNextBlackMarkCommand();

// GS V 0: full cut.
PrinterCommand BuildNextCutCommand();

}  // namespace kelvad
