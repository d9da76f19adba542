#pragma once
// A receipt drawn as the printer prints it, dot for dot, from the commands
// the decoder read: text in its size and style, images, barcodes and 2D
// symbols, at the paper's dot width.

#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "sim/decoded_command.h"

namespace kelvad::sim {

// 80 mm paper; 58 mm paper prints 384 dots.
constexpr std::uint32_t kReceiptDots80 = 576;
constexpr std::uint32_t kReceiptDots58 = 384;
// A picture stops growing here, so a stream that never cuts stays bounded.
constexpr std::uint32_t kLongestReceiptDots = 65536;

class ReceiptPicture {
public:
    explicit ReceiptPicture(std::uint32_t widthDots = kReceiptDots80);

    // True when the command cuts the paper: the receipt is complete.
    bool Take(const DecodedCommand& command);
    // Nothing printed since the last Clear.
    bool Empty() const { return !printed_; }
    // True when the receipt was longer than the picture holds.
    bool Shortened() const { return shortened_; }
    // The receipt so far as a PNG; text still waiting for its line end is printed first.
    PrinterCommand Png();
    // Paper and print modes start afresh, as after a cut and a new job.
    void Clear();

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    bool Dot(std::uint32_t x, std::uint32_t y) const;

private:
    struct Item {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Column by column, top down, one byte a dot (glyphs drawn already).
        std::vector<std::uint8_t> dots;
    };
    struct Style {
        int wide = 1, high = 1;  // GS !
        bool escWide = false, escHigh = false, escBold = false, escUnderline = false;
        bool bold = false;
        int underline = 0;
        bool reverse = false;
        int align = 0;
        std::uint32_t lineSpacing = 30;
        std::uint32_t barcodeHeight = 162;
        std::uint32_t barcodeModule = 3;
        int barcodeText = 0;
        std::uint32_t qrModule = 3;
        int qrLevel = 1;
        std::uint32_t pdfModule = 3;
        std::uint32_t pdfRowHeight = 3;
    };

    // A picture of width x height dots drawn sx times wider and sy times higher.
    template <typename DotAt>
    static Item Scaled(std::uint32_t width, std::uint32_t height, std::uint32_t sx, std::uint32_t sy, DotAt dotAt);
    void Text(ByteView bytes);
    void AddGlyph(std::uint8_t character);
    void EndLine(bool feed);
    void Feed(std::uint32_t dots);
    void Block(const Item& item);
    void ColumnImage(ByteView w);
    void RasterImage(ByteView w);
    void Graphics(ByteView w, std::size_t at);
    void Symbol(ByteView w);
    void Barcode(ByteView w);
    void Modules(const struct SymbolModules& modules, std::uint32_t moduleWidth, std::uint32_t moduleHeight);
    void Set(std::uint32_t x, std::uint32_t y);
    bool Grow(std::uint32_t rows);
    std::uint32_t Left(std::uint32_t width) const;

    std::uint32_t width_;
    std::uint32_t rowBytes_;
    std::vector<std::uint8_t> rows_;
    std::uint32_t height_ = 0;  // where the next line starts
    bool printed_ = false;
    bool shortened_ = false;
    Style style_;
    std::vector<Item> line_;
    std::uint32_t lineWidth_ = 0;
    PrinterCommand qrData_, pdfData_;
    Item stored_;
};

}  // namespace kelvad::sim
