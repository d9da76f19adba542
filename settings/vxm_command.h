#pragma once
// Commands of the VXM series: the parameter packet and the two name records.

#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad {

// List choices are positions in the page's lists (the baud rate counts from
// "9600", the second of BaudRateTexts); the numbers are sent unscaled.
struct VxmParameters {
    int baudRateIndex = 0;          // "9600"
    int codePageRow = 5;            // CodePageTable: "UNICODE"
    int densityIndex = 0;           // "Low"
    int fontIndex = 0;              // "A-12*24"
    int lineEndIndex = 1;           // "CR(0x0D)"
    std::int32_t idleTime = 0;      // seconds
    std::int32_t offTime = 0;       // seconds
    std::int32_t maxFeed = 200;     // millimetres
    std::int32_t pageLength = 200;  // millimetres
};

inline constexpr std::size_t kVxmBaudRateFirst = 1;  // position of "9600" in BaudRateTexts
inline constexpr const char* kVxmDensityTexts[] = {"Low", "Normal", "Dark"};
inline constexpr const char* kVxmFontTexts[] = {"A-12*24", "B-9*24", "C-9*17", "D-8*16", "E-16*18"};
inline constexpr const char* kVxmLineEndTexts[] = {"LF(0x0A)", "CR(0x0D)"};

// The times and lengths travel as 16 bits; anything outside 0..65535 is
// refused with PO_GSTR_VXM_NUMBER_RANGE_ERR instead of being cut.
Result<std::uint16_t> CheckVxmNumber(std::int32_t value);

// The 28-byte packet: 03 FF 60, five zeros, payload length 16, 8C, the XOR of
// the payload, then the payload. The numbers are checked in the page's field
// order (idle, off, feed, length); the first refusal is returned.
Result<PrinterCommand> BuildVxmParameterCommand(const VxmParameters& parameters);

struct VxmDeviceName {
    std::string deviceName;  // UTF-8
    std::string pin;         // UTF-8
};

struct VxmModelName {
    std::string modelName;  // UTF-8
    std::string serial;     // UTF-8
};

// Refusal of a text that holds a zero byte: the printer would end the text
// there and take the rest as commands.
inline constexpr const char* kZeroByteInTextId = "PO_GSTR_TEXT_ZERO_BYTE_ERR";

// 1F 53 01, name, 00, PIN, 00. An empty name or PIN is refused, and so is one
// holding a zero byte (name first).
Result<PrinterCommand> BuildVxmDeviceNameCommand(const VxmDeviceName& values);

// 1F 53 02, model, 00, serial, 00. Refused as the name record is.
Result<PrinterCommand> BuildVxmModelNameCommand(const VxmModelName& values);

}  // namespace kelvad
