/*
 * Gives the label the tool shows for a code page value byte, by a linear search of a fixed
 * value-to-label table, with the unknown-value text for bytes not listed.
 */
#include "sim/code_page_names.h"

#include <utility>

#include "sim/decoded_text.h"

namespace kelvad::sim {

namespace {

// Holds the same values in the same order as the charset table, but with the tool's labels instead
// of the short names. The two tables are separate, so a value added to only one is named by that
// lookup and reported unknown by the other.
const std::pair<std::uint8_t, const char*> kCodePages[] = {
    {0xFF, "CHINESE"},
    {0xFE, "BIG5"},
    {0xFD, "UTF-8"},
    {0xFC, "SHIFT-JIS"},
    {0xFB, "EUC-KR"},
    {0xFA, "UNICODE"},
    {0x00, "CP437 [U.S.A., Standard Europe]"},
    {0x01, "Katakana"},
    {0x02, "CP850 [Multilingual]"},
    {0x03, "CP860 [Portuguese]"},
    {0x04, "CP863 [Canadian-French]"},
    {0x05, "CP865 [Nordic]"},
    {0x06, "WCP1251 [Cyrillic]"},
    {0x07, "CP866 Cyrilliec #2"},
    {0x08, "MIK[Cyrillic /Bulgarian]"},
    {0x09, "CP755 [East Europe，Latvian 2]"},
    {0x0A, "Iran"},
    {0x0F, "CP862 [Hebrew]"},
    {0x10, "WCP1252 Latin I"},
    {0x11, "WCP1253 [Greek]"},
    {0x12, "CP852 [Latina 2]"},
    {0x13, "CP858 Multilingual Latin Ⅰ+Euro)"},
    {0x14, "Iran II"},
    {0x15, "Latvian"},
    {0x16, "CP864 [Arabic]"},
    {0x17, "ISO-8859-1 [West Europe]"},
    {0x18, "CP737 [Greek]"},
    {0x19, "WCP1257 [Baltic]"},
    {0x1A, "Thai"},
    {0x1B, "CP720[Arabic]"},
    {0x1C, "CP855"},
    {0x1D, "CP857[Turkish]"},
    {0x1E, "WCP1250[Central Eurpoe]"},
    {0x1F, "CP775"},
    {0x20, "WCP1254[Turkish]"},
    {0x21, "WCP1255[Hebrew]"},
    {0x22, "WCP1256[Arabic]"},
    {0x23, "WCP1258[Vietnam]"},
    {0x24, "ISO-8859-2[Latin 2]"},
    {0x25, "ISO-8859-3[Latin 3]"},
    {0x26, "ISO-8859-4[Baltic]"},
    {0x27, "ISO-8859-5[Cyrillic]"},
    {0x28, "ISO-8859-6[Arabic]"},
    {0x29, "ISO-8859-7[Greek]"},
    {0x2A, "ISO-8859-8[Hebrew]"},
    {0x2B, "ISO-8859-9[Turkish]"},
    {0x2C, "ISO-8859-15 [Latin 3]"},
    {0x2D, "Thai2"},
    {0x2E, "CP856"},
    {0x2F, "Cp874"},
    {0x30, "TCVN3"},
    {0x31, "Armenian"},
};

}  // namespace

std::string CodePageName(std::uint8_t value) {
    // Each value appears once, so the first matching pair is the answer.
    for (const auto& [code, name] : kCodePages) {
        // The C string from the table is copied into the returned std::string.
        if (code == value) return name;
    }
    // For example, 0x0B is in neither table and gives the unknown-value text.
    return UnknownValue(value);
}

}  // namespace kelvad::sim
