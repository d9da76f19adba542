#pragma once
// How a value stands in a profile line. Free text (names, the SSID, keys) is
// written between double quotes with backslash escapes, so blanks at either
// end, '#', '=', line ends and any byte but zero come back exactly; UTF-8
// text is written as it is, so the file stays readable.

#include <string>
#include <string_view>

#include "common/result.h"

namespace kelvad {

// "text" with \" \\ \n \r \t, and \xHH for other control bytes and for bytes
// that are not part of valid UTF-8.
std::string QuoteProfileText(std::string_view text);

// What a value after '=' stands for: a quoted value unescaped, a bare one as
// it stands (the caller trims the blanks around it). Refused: an unclosed
// quote, an unknown escape, anything after the closing quote, a zero byte.
Result<std::string> ReadProfileValue(std::string_view value);

}  // namespace kelvad
