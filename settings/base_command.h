#pragma once
// The Base page's stored settings in one command, and the self-test print.

#include <cstdint>

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad {

// List choices are positions in the page's lists; the code page is a row of
// CodePageTable. Defaults are the page's.
struct BaseSettings {
    int codePageRow = 0;        // "CHINESE"
    int baudRateIndex = 2;      // BaudRateTexts: "19200"
    int parityIndex = 0;        // "None", "Odd", "Even"
    int characterIndex = 0;     // "Font-A", "Font-B", "Font-C"
    int densityIndex = 0;       // "Normal", "Dark"
    int charsPerLineIndex = 0;  // "48", "40"
    bool buzzer = true;
    bool drawer = true;
    bool cutter = true;
    bool buzzerAfterPrint = false;
    bool autoReprint = false;
};

inline constexpr const char* kBaseParityTexts[] = {"None", "Odd", "Even"};
inline constexpr const char* kBaseCharacterTexts[] = {"Font-A", "Font-B", "Font-C"};
inline constexpr const char* kBaseDensityTexts[] = {"Normal", "Dark"};
inline constexpr const char* kBaseCharsPerLineTexts[] = {"48", "40"};

// 17 bytes: 1F 's' (interface, switches, print format), 1F 'r' (auto
// reprint), 1F 't' (buzzer after print). A choice outside its list is refused.
Result<PrinterCommand> BuildBaseCommand(const BaseSettings& settings);

// 12 54: print the self-test page.
PrinterCommand BuildSelfTestCommand();

}  // namespace kelvad
