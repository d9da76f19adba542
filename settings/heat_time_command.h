#pragma once
// The print head's heating time in microseconds.

#include <cstdint>

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad {

struct HeatTimeValue {
    std::int32_t microseconds = 300;
};

inline constexpr std::int32_t kMinHeatTime = 300;
inline constexpr std::int32_t kMaxHeatTime = 800;

// 1F 68 01 tL tH 1F 68 00 tL tH: the time for both selectors in one write.
// Below 300: PO_GSTR_HOTTIME_NUMBER_ERR; above 800: PO_GSTR_HOTTIME_NUMBER_OVER_ERR
// (both limits are accepted).
Result<PrinterCommand> BuildHeatTimeCommand(const HeatTimeValue& value);

}  // namespace kelvad
