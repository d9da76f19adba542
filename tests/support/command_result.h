#pragma once
// Reads a builder's answer as one string, so a table of cases can hold the
// expected bytes ("1F 62 44 01") and the expected refusals ("refused
// PO_GSTR_WIFI_SSID_EMPTY_ERR") side by side.

#include <string>

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad::test {

inline std::string Outcome(const Result<PrinterCommand>& result) {
    if (result) return ToHex(*result);
    const Notice& notice = result.notice();
    return "refused " + (notice.messageId.empty() ? notice.literalText : notice.messageId);
}

}  // namespace kelvad::test
