#pragma once

#include <cstdint>
#include <string_view>

#include "common/result.h"

namespace kelvad {

// The value of a number field: digits "0"-"9" only, at least one, leading zeros
// allowed. Refusals: "Please input a number" (PO_GSTR_BM_NUMBER_ERR) for empty
// or non-digit text, PO_GSTR_NUMBER_TOO_LARGE beyond the signed 32-bit range.
Result<std::int32_t> ParseNumberField(std::string_view text);

}  // namespace kelvad
