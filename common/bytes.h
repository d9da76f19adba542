#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvad {

// A printer command: the bytes handed to the link in one call.
using PrinterCommand = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// "1F 73 02" — upper-case hex pairs separated by blanks (dry runs, diagnostics).
std::string ToHex(ByteView bytes);
// The same text added to the end of `text`, whose buffer a caller can reuse.
void AppendHex(ByteView bytes, std::string& text);

// Parses hex text such as "1F 73 02", "1f7302" or "0x1F,0x73"; false on any
// character that is not a hex digit, blank, comma or 0x prefix, or on an odd digit count.
bool ParseHex(std::string_view text, PrinterCommand& out);

}  // namespace kelvad
