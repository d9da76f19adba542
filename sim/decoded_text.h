#pragma once
// Small pieces of the decoder's plain-words lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"

namespace kelvad::sim {

// "on" / "off".
const char* OnOff(bool on);
// A value the tables do not know: "unknown value 0x09".
std::string UnknownValue(std::uint8_t value);
// Text received from the printer's link, quoted: valid UTF-8 stays as it is,
// control characters, quotes, backslashes and broken UTF-8 are escaped.
std::string Quoted(ByteView bytes);
// "192.168.1.87".
std::string Dotted(ByteView four);
// "00:1A:FF:01:02:03".
std::string MacHex(ByteView six);
std::uint16_t Low16(ByteView two);

}  // namespace kelvad::sim
