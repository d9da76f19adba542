/*
 * Maps each code page value byte the printer accepts to a display name, a glibc iconv table name
 * and a multi-byte flag, found by a linear search of one fixed table. Code-page text reading uses
 * the flag and the iconv name to choose a reader: the hand-written UTF-8 reader, an iconv
 * converter for the other multi-byte pages, or a per-page single-byte table. Entries with a null
 * iconv name get a single-byte table whose upper half is shown escaped.
 */
#include "sim/code_page_charsets.h"

#include "sim/decoded_text.h"

namespace kelvad::sim {

namespace {

// The family's list, value by value; iconv names are glibc's. Iran, Iran II,
// Latvian, CP755, CP720, Thai, Thai2 and TCVN3 have no table glibc knows: their
// upper half is shown byte by byte. Katakana is the single-byte half of
// Shift JIS (half-width katakana from A1 to DF).
const CodePageCharset kCharsets[] = {
    {0xFF, "GB18030 (Chinese)", "GB18030", true},
    {0xFE, "Big5 (Traditional Chinese)", "BIG5", true},
    {0xFD, "UTF-8", "UTF-8", true},
    {0xFC, "Shift JIS (Japanese)", "SHIFT_JIS", true},
    {0xFB, "EUC-KR (Korean)", "EUC-KR", true},
    // The family names no byte form for it; read as UTF-8.
    {0xFA, "Unicode (read as UTF-8)", "UTF-8", true},
    {0x00, "PC437 (USA, Standard Europe)", "CP437", false},
    {0x01, "Katakana", "SHIFT_JIS", false},
    {0x02, "PC850 (Multilingual)", "CP850", false},
    {0x03, "PC860 (Portuguese)", "CP860", false},
    {0x04, "PC863 (Canadian-French)", "CP863", false},
    {0x05, "PC865 (Nordic)", "CP865", false},
    {0x06, "WPC1251 (Cyrillic)", "CP1251", false},
    {0x07, "PC866 (Cyrillic #2)", "CP866", false},
    {0x08, "MIK (Cyrillic, Bulgarian)", "MIK", false},
    {0x09, "PC755 (East Europe, Latvian 2)", nullptr, false},
    {0x0A, "Iran", nullptr, false},
    {0x0F, "PC862 (Hebrew)", "CP862", false},
    {0x10, "WPC1252 (Latin 1)", "CP1252", false},
    {0x11, "WPC1253 (Greek)", "CP1253", false},
    {0x12, "PC852 (Latin 2)", "CP852", false},
    {0x13, "PC858 (Euro)", "CP858", false},
    {0x14, "Iran II", nullptr, false},
    {0x15, "Latvian", nullptr, false},
    {0x16, "PC864 (Arabic)", "CP864", false},
    {0x17, "ISO-8859-1 (West Europe)", "ISO-8859-1", false},
    {0x18, "PC737 (Greek)", "CP737", false},
    {0x19, "WPC1257 (Baltic)", "CP1257", false},
    {0x1A, "Thai", nullptr, false},
    {0x1B, "PC720 (Arabic)", nullptr, false},
    {0x1C, "PC855 (Cyrillic)", "CP855", false},
    {0x1D, "PC857 (Turkish)", "CP857", false},
    {0x1E, "WPC1250 (Central Europe)", "CP1250", false},
    {0x1F, "PC775 (Baltic)", "CP775", false},
    {0x20, "WPC1254 (Turkish)", "CP1254", false},
    {0x21, "WPC1255 (Hebrew)", "CP1255", false},
    {0x22, "WPC1256 (Arabic)", "CP1256", false},
    {0x23, "WPC1258 (Vietnamese)", "CP1258", false},
    {0x24, "ISO-8859-2 (Latin 2)", "ISO-8859-2", false},
    {0x25, "ISO-8859-3 (Latin 3)", "ISO-8859-3", false},
    {0x26, "ISO-8859-4 (Baltic)", "ISO-8859-4", false},
    {0x27, "ISO-8859-5 (Cyrillic)", "ISO-8859-5", false},
    {0x28, "ISO-8859-6 (Arabic)", "ISO-8859-6", false},
    {0x29, "ISO-8859-7 (Greek)", "ISO-8859-7", false},
    {0x2A, "ISO-8859-8 (Hebrew)", "ISO-8859-8", false},
    {0x2B, "ISO-8859-9 (Turkish)", "ISO-8859-9", false},
    {0x2C, "ISO-8859-15 (Latin 9)", "ISO-8859-15", false},
    {0x2D, "Thai 2", nullptr, false},
    {0x2E, "PC856 (Hebrew)", "CP856", false},
    {0x2F, "PC874 (Thai)", "CP874", false},
    {0x30, "TCVN3 (Vietnamese)", nullptr, false},
    {0x31, "Armenian", "ARMSCII-8", false},
};

}  // namespace

// Linear scan of a small unsorted table. A value appears at most once, so the first match is the
// only match.
const CodePageCharset* FindCodePageCharset(std::uint8_t value) {
    for (const CodePageCharset& charset : kCharsets) {
        // Points into the static table, so the entry stays valid for the whole program and is
        // never freed by callers.
        if (charset.value == value) return &charset;
    }
    // Values the table skips, for example 0x0B to 0x0E, give nullptr. Take then reads such a page
    // as single-byte with no iconv table.
    return nullptr;
}

std::string CodePageShortName(std::uint8_t value) {
    const CodePageCharset* charset = FindCodePageCharset(value);
    // A missing value gets the same unknown-value text that CodePageName gives, so both lookups
    // report it alike.
    return charset ? charset->name : UnknownValue(value);
}

}  // namespace kelvad::sim
