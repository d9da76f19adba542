#pragma once
// The sequence number command, always 8 bytes:
//
//   1F 77 c1 c2 c3 c4 n-high n-low
//
// The code is four characters of text; the number goes most significant byte first.

#include <string>

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad {

inline constexpr const char* kSequenceCodeDefault = "001A";
inline constexpr const char* kSequenceNumberDefault = "0001";
inline constexpr const char* kSequenceLabelFallback = "Sequence Number:";
// The code's characters that the command carries.
inline constexpr int kSequenceCodeLength = 4;

struct SequenceValues {
    std::string code = kSequenceCodeDefault;      // UTF-8 as typed
    std::string number = kSequenceNumberDefault;  // decimal digits as typed
};

// Checks the number first ("Please input a number", PO_GSTR_NUMBER_TOO_LARGE,
// and PO_GSTR_VXM_NUMBER_RANGE_ERR above 65535, since only 16 bits are sent),
// then the code: ASCII only (PO_GSTR_SEQUENCE_CODE_ERR), so that every
// character is one byte. Four or more characters send the first four, fewer
// are padded in front with "0".
Result<PrinterCommand> BuildSequenceCommand(const SequenceValues& values);

}  // namespace kelvad
