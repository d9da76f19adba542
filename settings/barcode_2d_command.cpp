/*
 * Maps the 2D barcode list position to the printer's three-byte switch command.
 */
#include "settings/barcode_2d_command.h"

namespace kelvad {

Result<PrinterCommand> Build2dBarcodeCommand(const Barcode2dValue& value) {
    return PrinterCommand{0x1F, 0x42, static_cast<std::uint8_t>(value.switchIndex == 0 ? 1 : 0)};
}

}  // namespace kelvad
