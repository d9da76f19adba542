#pragma once
// Switches the printer's 2D barcode function.

#include "common/bytes.h"
#include "common/result.h"

namespace kelvad {

inline constexpr const char* kBarcode2dTexts[] = {"2D Barcode Enable", "2D Barcode Disable"};

struct Barcode2dValue {
    int switchIndex = 0;  // position in kBarcode2dTexts
};

// 1F 42 01 for "2D Barcode Enable" (entry 0), 1F 42 00 for any other entry.
Result<PrinterCommand> Build2dBarcodeCommand(const Barcode2dValue& value);

}  // namespace kelvad
