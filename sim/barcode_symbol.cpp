/*
 * Turns barcode and 2D symbol data into a grid of dark and light modules using the zint library.
 * EncodeBarcode maps a system number to a zint symbology, while EncodeQrCode and EncodePdf417 pass
 * theirs directly. All three go through Encode, which creates a zint symbol, encodes the data and
 * copies its bit rows into SymbolModules. Any refusal, whether from zint or from the size limits,
 * comes back as an empty optional.
 */
#include "sim/barcode_symbol.h"

#include <zint.h>

#include <memory>
#include <string>

namespace kelvad::sim {

namespace {

struct SymbolFree {
    // This lets unique_ptr delete the zint symbol on every return path of Encode.
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

std::optional<SymbolModules> Encode(int symbology, ByteView data, int option1 = -1) {
    // Empty data, or more than 7000 bytes, is refused before zint is called.
    if (data.empty() || data.size() > 7000) return std::nullopt;
    const std::unique_ptr<zint_symbol, SymbolFree> symbol(ZBarcode_Create());
    if (!symbol) return std::nullopt;
    symbol->symbology = symbology;
    // A negative option1 leaves the symbol's option_1 as ZBarcode_Create set it; EncodeQrCode
    // passes its level here.
    if (option1 >= 0) symbol->option_1 = option1;
    // Results at or above ZINT_ERROR are refused, while lower codes, warnings included, still
    // yield modules.
    if (ZBarcode_Encode(symbol.get(), data.data(), static_cast<int>(data.size())) >= ZINT_ERROR) return std::nullopt;
    SymbolModules modules;
    modules.rows = symbol->rows;
    modules.columns = symbol->width;
    // Symbols with more than 200 rows or 1152 columns are refused rather than copied.
    if (modules.rows <= 0 || modules.columns <= 0 || modules.rows > 200 || modules.columns > 1152) return std::nullopt;
    modules.dark.resize(static_cast<std::size_t>(modules.rows * modules.columns));
    for (int row = 0; row < modules.rows; ++row) {
        for (int column = 0; column < modules.columns; ++column) {
            // Modules are stored row after row, and each row's bits are read eight to a byte,
            // lowest bit first. Example: column 10 is bit 2 of byte 1 and is stored at row *
            // columns + 10.
            modules.dark[static_cast<std::size_t>(row * modules.columns + column)] =
                (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
        }
    }
    return modules;
}

// CODE128 data names its code sets ("{A", "{B", "{C") and escapes a brace as "{{".
PrinterCommand WithoutCodeSets(ByteView data) {
    PrinterCommand plain;
    for (std::size_t at = 0; at < data.size(); ++at) {
        // A brace and the byte after it are dropped, except that "{{" leaves one brace; a brace as
        // the last byte is kept. Example: "{B12{{3" becomes "12{3".
        if (data[at] == '{' && at + 1 < data.size()) {
            ++at;
            if (data[at] == '{') plain.push_back('{');
            continue;
        }
        plain.push_back(data[at]);
    }
    return plain;
}

}  // namespace

std::optional<SymbolModules> EncodeBarcode(std::uint8_t system, ByteView data) {
    // Systems from 65 up are shifted down by 65, so 65 and 0 both give case 0, and 73 and 8 both
    // give case 8. Values 15 to 64, and 80 or more, reach the default and give no symbol.
    const int m = system >= 65 ? system - 65 : system;
    switch (m) {
        case 0: return Encode(BARCODE_UPCA, data);
        case 1: return Encode(BARCODE_UPCE, data);
        case 2:
        case 3: return Encode(BARCODE_EANX, data);
        case 4: return Encode(BARCODE_CODE39, data);
        case 5: return Encode(BARCODE_C25INTER, data);
        case 6: return Encode(BARCODE_CODABAR, data);
        case 7: return Encode(BARCODE_CODE93, data);
        case 8: {
            // Cases 8 and 9 strip the code-set marks, while case 14 hands the data to CODE128
            // unchanged.
            const PrinterCommand plain = WithoutCodeSets(data);
            return Encode(BARCODE_CODE128, plain);
        }
        case 9: return Encode(BARCODE_GS1_128, WithoutCodeSets(data));
        case 10: return Encode(BARCODE_DBAR_OMN, data);
        case 11: return Encode(BARCODE_DBAR_STK, data);
        case 12: return Encode(BARCODE_DBAR_LTD, data);
        case 13: return Encode(BARCODE_DBAR_EXP, data);
        case 14: return Encode(BARCODE_CODE128, data);
        default: return std::nullopt;
    }
}

std::optional<SymbolModules> EncodeQrCode(ByteView data, int level) {
    return Encode(BARCODE_QRCODE, data, level);
}

std::optional<SymbolModules> EncodePdf417(ByteView data) {
    return Encode(BARCODE_PDF417, data);
}

}  // namespace kelvad::sim
