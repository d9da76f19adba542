#pragma once
// Barcodes and 2D symbols as modules, encoded from their data by zint.

#include <cstdint>
#include <optional>
#include <vector>

#include "common/bytes.h"

namespace kelvad::sim {

struct SymbolModules {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint8_t> dark;  // rows x columns, 1 for a dark module

    bool Dark(int row, int column) const { return dark[static_cast<std::size_t>(row * columns + column)] != 0; }
};

// `system` is the barcode command's m (0 to 6 or 65 to 79); the printer's
// own code set switches in CODE128 data ("{B") are left to zint's choice.
std::optional<SymbolModules> EncodeBarcode(std::uint8_t system, ByteView data);
// `level` 1 to 4 (L, M, Q, H).
std::optional<SymbolModules> EncodeQrCode(ByteView data, int level);
std::optional<SymbolModules> EncodePdf417(ByteView data);

}  // namespace kelvad::sim
