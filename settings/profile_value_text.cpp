/*
 * Converts free text to and from the quoted form of a profile value. Quoting keeps printable ASCII
 * and well-formed multi-byte UTF-8 as it is, escapes quote, backslash and three control characters
 * by letter, and writes every other byte as \xHH. Reading reverses each escape, so quoted text
 * reads back unchanged, except that a zero byte is refused.
 */
#include "settings/profile_value_text.h"

#include <cstdint>

#include "settings/profile_messages.h"
#include "settings/vxm_command.h"

namespace kelvad {

namespace {

constexpr const char* kBadTextId = kProfileBadTextId;
constexpr const char* kZeroByteId = kZeroByteInTextId;

// The lead bytes of UTF-8 sequences of two to four bytes.
struct Utf8Lead {
    std::uint8_t first, last;
    std::size_t length;
    std::uint32_t minimum;  // smaller code points would be overlong forms
    std::uint8_t mask;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x80, 0x1F}, {0xE0, 0xEF, 3, 0x800, 0x0F}, {0xF0, 0xF4, 4, 0x10000, 0x07}};

// Bytes of the well-formed UTF-8 sequence of more than one byte starting at
// `at`, 0 when there is none (overlong forms and surrogates included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    for (const Utf8Lead& lead : kUtf8Leads) {
        // A byte inside no lead's range gives 0 after the loop.
        if (byte(at) < lead.first || byte(at) > lead.last) continue;
        if (at + lead.length > text.size()) return 0;
        std::uint32_t code = byte(at) & lead.mask;
        for (std::size_t i = 1; i < lead.length; ++i) {
            if ((byte(at + i) & 0xC0) != 0x80) return 0;
            code = (code << 6) | (byte(at + i) & 0x3Fu);
        }
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, at least the two-byte minimum, so 2; E0
        // 80 80 gives 0, below its minimum, and is then escaped byte by byte.
        if (code < lead.minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        return lead.length;
    }
    return 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string QuoteProfileText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            quoted += static_cast<char>(c);
        } else if (const std::size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0; length > 0) {
            quoted += text.substr(i, length);
            // Skips the sequence's other bytes; the loop's own increment passes the last one.
            i += length - 1;
        } else {
            quoted += "\\x";
            // Example: byte 0x01 is written as \x01, high nibble first.
            quoted += kHex[c >> 4];
            quoted += kHex[c & 0x0F];
        }
    }
    return quoted + "\"";
}

Result<std::string> ReadProfileValue(std::string_view value) {
    if (value.empty() || value.front() != '"') {
        // An unquoted value is taken verbatim; only a zero byte is refused.
        if (value.find('\0') != std::string_view::npos) return Notice::Error(kZeroByteId);
        return std::string(value);
    }
    std::string text;
    std::size_t at = 1;
    for (;; ++at) {
        // Running out of input before a closing quote means the quote was never closed.
        if (at >= value.size()) return Notice::Error(kBadTextId);
        const char c = value[at];
        if (c == '"') break;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++at >= value.size()) return Notice::Error(kBadTextId);
        switch (value[at]) {
            case '"': text += '"'; break;
            case '\\': text += '\\'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'x': {
                // Both digits must be present and hex, in either case; \x4a becomes 'J', while \x4
                // at the end is refused.
                const int high = at + 1 < value.size() ? HexDigit(value[at + 1]) : -1;
                const int low = at + 2 < value.size() ? HexDigit(value[at + 2]) : -1;
                if (high < 0 || low < 0) return Notice::Error(kBadTextId);
                text += static_cast<char>(high * 16 + low);
                at += 2;
                break;
            }
            default: return Notice::Error(kBadTextId);
        }
    }
    // Only blanks may follow the closing quote; the caller has trimmed them.
    if (at + 1 != value.size()) return Notice::Error(kBadTextId);
    // Checked after unescaping, so a \x00 escape is refused like a raw zero byte.
    if (text.find('\0') != std::string::npos) return Notice::Error(kZeroByteId);
    return text;
}

}  // namespace kelvad
