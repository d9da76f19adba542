/*
 * Turns raw bytes and small values into the pieces of text the decoder's lines are built from.
 * Quoted walks the bytes once and asks Utf8Length whether each byte of 0x80 or above starts a
 * complete, well-formed UTF-8 sequence. A sequence that passes is copied whole, and anything else
 * is escaped byte by byte.
 */
#include "sim/decoded_text.h"

#include <cstdio>

namespace kelvad::sim {

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

std::string UnknownValue(std::uint8_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "unknown value 0x%02X", value);
    return buffer;
}

namespace {

// Length of the valid UTF-8 sequence starting at `at`, 0 when it is broken.
std::size_t Utf8Length(ByteView bytes, std::size_t at) {
    // Lead bytes 0xC0 and 0xC1 fall outside every range here because they could only start
    // overlong two-byte forms, and leads of 0xF5 and above would pass U+10FFFF.
    const std::uint8_t lead = bytes[at];
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // A sequence cut off by the end of the view counts as broken, so Quoted escapes its bytes
    // instead of reading past the end.
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[at + i] & 0xC0) != 0x80) return 0;
    }
    // Overlong three- and four-byte forms and surrogates.
    if (lead == 0xE0 && bytes[at + 1] < 0xA0) return 0;
    // A second byte of A0 or above after ED would encode a surrogate, one below 90 after F0 an
    // overlong four-byte form, and one of 90 or above after F4 a code point past U+10FFFF.
    if (lead == 0xED && bytes[at + 1] >= 0xA0) return 0;
    if (lead == 0xF0 && bytes[at + 1] < 0x90) return 0;
    if (lead == 0xF4 && bytes[at + 1] >= 0x90) return 0;
    return length;
}

}  // namespace

std::string Quoted(ByteView bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t byte = bytes[i];
        if (byte >= 0x80) {
            if (const std::size_t length = Utf8Length(bytes, i)) {
                out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
                i += length;
                continue;
            }
        }
        // A high byte that failed the UTF-8 check falls through to here and is escaped as \xNN;
        // for example the bytes 41 0A 22 come out as A\x0A\" inside the quotes.
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
        ++i;
    }
    return out + "\"";
}

std::string Dotted(ByteView four) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", four[0], four[1], four[2], four[3]);
    return buffer;
}

std::string MacHex(ByteView six) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%02X:%02X:%02X:%02X:%02X:%02X", six[0], six[1], six[2], six[3], six[4],
                  six[5]);
    return buffer;
}

std::uint16_t Low16(ByteView two) {
    // Little-endian: the bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(two[0] | (two[1] << 8));
}

}  // namespace kelvad::sim
