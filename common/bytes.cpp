/*
 * Converts between bytes and hex text. ToHex and AppendHex write uppercase pairs separated by
 * single blanks, using a table built at compile time. ParseHex reads the pairs back, accepting
 * blanks, commas and 0x prefixes, and leaves out untouched when it refuses the text.
 */
#include "common/bytes.h"

#include <array>
#include <cctype>
#include <cstring>

namespace kelvad {

namespace {

// "00" to "FF", two characters per byte value.
constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t value = 0; value < 256; ++value) {
        pairs[2 * value] = digits[value >> 4];
        pairs[2 * value + 1] = digits[value & 0x0F];
    }
    return pairs;
}();

}  // namespace

std::string ToHex(ByteView bytes) {
    std::string text;
    AppendHex(bytes, text);
    return text;
}

void AppendHex(ByteView bytes, std::string& text) {
    if (bytes.empty()) return;
    // Sized once and filled in place: a dry run prints megabytes of this.
    const std::size_t start = text.size();
    // Writing n bytes takes n*3-1 characters: {0x1B, 0x40} takes 5, "1B 40", with each pair at
    // every third place and no blank after the last.
    text.resize(start + bytes.size() * 3 - 1, ' ');
    char* out = text.data() + start;
    for (const std::uint8_t byte : bytes) {
        std::memcpy(out, &kHexPairs[2 * std::size_t{byte}], 2);
        out += 3;
    }
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHex(std::string_view text, PrinterCommand& out) {
    PrinterCommand bytes;
    int pending = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            if (pending >= 0) return false;  // a lone digit between separators
            continue;
        }
        // A 0x or 0X counts only where a byte starts, and both characters are skipped.
        if (c == '0' && pending < 0 && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            ++i;
            continue;
        }
        int v = HexValue(c);
        if (v < 0) return false;
        // Digits pair up whether separated or not: "1B40", "1B 40" and "0x1B,0x40" each give two
        // bytes, while "1 B" and an odd number of digits are refused.
        if (pending < 0) {
            pending = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(pending * 16 + v));
            pending = -1;
        }
    }
    // Empty or separator-only text succeeds and leaves out empty.
    if (pending >= 0) return false;
    out = std::move(bytes);
    return true;
}

}  // namespace kelvad
