#pragma once
// The printer's code pages as its character tables: a short name in the
// usual receipt-printer style and the glibc iconv name of the table, where
// a standard table exists.

#include <cstdint>
#include <string>

namespace kelvad::sim {

struct CodePageCharset {
    std::uint8_t value = 0;
    const char* name = "";
    const char* iconv = nullptr;  // nullptr: no standard table
    bool multiByte = false;
};

// The entry for `value`, nullptr for a value the printer does not have.
const CodePageCharset* FindCodePageCharset(std::uint8_t value);
// "PC858 (Euro)", or "unknown value 0x0B".
std::string CodePageShortName(std::uint8_t value);

inline constexpr std::uint8_t kCodePageUtf8 = 0xFD;
inline constexpr std::uint8_t kCodePageUnicode = 0xFA;
inline constexpr std::uint8_t kCodePageChinese = 0xFF;

}  // namespace kelvad::sim
