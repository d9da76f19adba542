/*
 * Draws a receipt into a one-bit-per-dot bitmap, eight dots a byte with the leftmost dot in the
 * high bit, from the commands handed to Take. Take either updates style_ or builds an Item, a
 * column-major block of dots. Glyphs and ESC * columns wait in line_ until EndLine lays them side
 * by side on a common bottom edge; raster images, stored graphics, barcodes and 2D symbols go
 * through Block as rows of their own, below any pending text. Grow extends the bitmap but never
 * past kLongestReceiptDots. Png flushes the pending line before encoding.
 */
#include "sim/receipt_picture.h"

#include <algorithm>

#include "common/png_writer.h"
#include "sim/barcode_symbol.h"
#include "sim/decoded_text.h"
#include "sim/receipt_font.h"

namespace kelvad::sim {

namespace {

// Font A's cell; the 5 x 7 glyph is drawn two dots wide and three high a dot.
constexpr std::uint32_t kCellWidth = 12;
// Glyph rows start one dot down and take 7 x 3 = 21 dots, ending at dot 21 of this 24-dot cell;
// columns end at dot 11, or at dot 12 when bold adds a dot.
constexpr std::uint32_t kCellHeight = 24;
constexpr std::uint32_t kGlyphScaleX = 2;
constexpr std::uint32_t kGlyphScaleY = 3;

// A length field cut off by a short command reads as 0, so size checks that use it see an empty
// image.
std::uint32_t Le16(ByteView w, std::size_t at) {
    return w.size() >= at + 2 ? Low16(w.subspan(at, 2)) : 0;
}

// Accepts both the byte n and the ASCII digit form, so 0x01 and 0x31 both give 1; any other byte
// is returned unchanged.
std::uint8_t Digit(std::uint8_t n) {
    return n >= 0x30 && n <= 0x39 ? static_cast<std::uint8_t>(n - 0x30) : n;
}

// GS V, ESC i and ESC m count as cuts.
bool IsCut(ByteView w) {
    if (w.size() < 2) return false;
    return (w[0] == 0x1D && w[1] == 0x56) || (w[0] == 0x1B && (w[1] == 0x69 || w[1] == 0x6D));
}

}  // namespace

// Each source dot becomes an sx by sy block at index x * height + y. For example, width 3, height
// 8, sx 2, sy 3 gives a 6 x 24 item, and source dot (1, 2) fills x 2..3 and y 6..8.
template <typename DotAt>
ReceiptPicture::Item ReceiptPicture::Scaled(std::uint32_t width, std::uint32_t height, std::uint32_t sx,
                                            std::uint32_t sy, DotAt dotAt) {
    Item item;
    item.width = width * sx;
    item.height = height * sy;
    item.dots.assign(static_cast<std::size_t>(item.width) * item.height, 0);
    for (std::uint32_t x = 0; x < width; ++x)
        for (std::uint32_t y = 0; y < height; ++y)
            if (dotAt(x, y))
                for (std::uint32_t dx = 0; dx < sx; ++dx)
                    for (std::uint32_t dy = 0; dy < sy; ++dy)
                        item.dots[static_cast<std::size_t>(x * sx + dx) * item.height + y * sy + dy] = 1;
    return item;
}

// Rounds up to whole bytes: 576 dots give 72 bytes a row, 100 dots give 13.
ReceiptPicture::ReceiptPicture(std::uint32_t widthDots) : width_(widthDots), rowBytes_((widthDots + 7) / 8) {}

void ReceiptPicture::Clear() {
    rows_.clear();
    height_ = 0;
    printed_ = shortened_ = false;
    line_.clear();
    lineWidth_ = 0;
}

bool ReceiptPicture::Dot(std::uint32_t x, std::uint32_t y) const {
    if (x >= width_ || y >= height_) return false;
    return (rows_[static_cast<std::size_t>(y) * rowBytes_ + x / 8] >> (7 - x % 8)) & 1;
}

// Never shrinks. Once the cap is hit, shortened_ stays set until Clear, so every later call
// returns false and callers skip drawing, even when the rows asked for are within the cap.
bool ReceiptPicture::Grow(std::uint32_t rows) {
    if (rows > kLongestReceiptDots) {
        shortened_ = true;
        rows = kLongestReceiptDots;
    }
    if (rows > height_) {
        rows_.resize(static_cast<std::size_t>(rows) * rowBytes_);
        height_ = rows;
    }
    return !shortened_;
}

// Dots outside the picture are dropped, so an item wider than the paper is clipped on the right.
void ReceiptPicture::Set(std::uint32_t x, std::uint32_t y) {
    if (x >= width_ || y >= height_) return;
    rows_[static_cast<std::size_t>(y) * rowBytes_ + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

// Alignment 1 centres and 2 right-aligns: a 100-dot item on 576 dots starts at 238 or 476. An item
// as wide as the paper or wider always starts at 0.
std::uint32_t ReceiptPicture::Left(std::uint32_t width) const {
    if (width >= width_) return 0;
    if (style_.align == 1) return (width_ - width) / 2;
    if (style_.align == 2) return width_ - width;
    return 0;
}

bool ReceiptPicture::Take(const DecodedCommand& command) {
    const ByteView w = command.bytes;
    if (w.empty()) return false;
    // Text is recognised by the decoder's description, but the raw bytes are what gets drawn.
    if (command.text.starts_with("Text: ")) {
        Text(w);
        return false;
    }
    // Most commands here take one parameter byte after the two command bytes; it is 0 when that
    // byte is absent.
    const std::uint8_t n = w.size() > 2 ? w[2] : 0;
    switch (w[0]) {
        // On an empty line, LF still advances one line spacing.
        case 0x0A: EndLine(true); return false;
        case 0x1B:
            if (w.size() < 2) return false;
            switch (w[1]) {
                case 0x40: style_ = Style{}; return false;
                case 0x45: style_.escBold = n & 1; return false;
                case 0x2D: style_.underline = std::min<int>(Digit(n), 2); return false;
                case 0x61: style_.align = std::min<int>(Digit(n), 2); return false;
                case 0x21:
                    style_.escBold = n & 0x08;
                    style_.escHigh = n & 0x10;
                    style_.escWide = n & 0x20;
                    style_.escUnderline = n & 0x80;
                    return false;
                case 0x64:
                    // Prints the pending line, then feeds n more lines of the current spacing.
                    EndLine(true);
                    Feed(n * style_.lineSpacing);
                    return false;
                case 0x4A:
                    // ESC J feeds exactly n dots, so the line is ended without its own spacing
                    // feed.
                    EndLine(false);
                    Feed(n);
                    return false;
                case 0x32: style_.lineSpacing = 30; return false;
                case 0x33: style_.lineSpacing = n; return false;
                case 0x2A: ColumnImage(w); return false;
                default: break;
            }
            break;
        case 0x1D:
            if (w.size() < 2) return false;
            switch (w[1]) {
                case 0x21:
                    // The high nibble sets the width multiplier and the low nibble the height
                    // multiplier, each from 1 to 8.
                    style_.wide = (n >> 4 & 7) + 1;
                    style_.high = (n & 7) + 1;
                    return false;
                case 0x42: style_.reverse = n & 1; return false;
                case 0x68: style_.barcodeHeight = std::max<std::uint32_t>(n, 1); return false;
                case 0x77: style_.barcodeModule = std::clamp<std::uint32_t>(n, 1, 6); return false;
                case 0x48: style_.barcodeText = Digit(n) & 3; return false;
                case 0x6B: Barcode(w); return false;
                case 0x76: RasterImage(w); return false;
                case 0x28:
                    // For GS ( the function bytes start after pL pH at index 5; GS 8 L has four
                    // length bytes, so they start at 7.
                    if (n == 0x6B) Symbol(w);
                    if (n == 0x4C) Graphics(w, 5);
                    return false;
                case 0x38: Graphics(w, 7); return false;
                default: break;
            }
            break;
        default: break;
    }
    // Only cuts matter among the remaining commands; a cut prints the pending text before
    // reporting the receipt complete.
    if (!IsCut(w)) return false;
    EndLine(false);
    return true;
}

void ReceiptPicture::Text(ByteView bytes) {
    for (const std::uint8_t byte : bytes) AddGlyph(byte);
}

void ReceiptPicture::AddGlyph(std::uint8_t character) {
    // The GS ! multiplier and the ESC ! doubling do not stack; the larger one wins.
    const std::uint32_t sx = static_cast<std::uint32_t>(std::max(style_.wide, style_.escWide ? 2 : 1));
    const std::uint32_t sy = static_cast<std::uint32_t>(std::max(style_.high, style_.escHigh ? 2 : 1));
    Item item;
    item.width = kCellWidth * sx;
    item.height = kCellHeight * sy;
    // Wraps before the glyph that would overflow, so the glyph starts the next line.
    if (lineWidth_ + item.width > width_) EndLine(false);
    item.dots.assign(static_cast<std::size_t>(item.width) * item.height, 0);
    const auto set = [&](std::uint32_t x, std::uint32_t y) {
        if (x < item.width && y < item.height) item.dots[static_cast<std::size_t>(x) * item.height + y] = 1;
    };
    const bool bold = style_.bold || style_.escBold;
    // Each font dot becomes a 2 x 3 block, 3 x 3 when bold, offset by one dot and then scaled. At
    // sx = sy = 1, the top-left font dot fills x 1..2 and y 1..3.
    if (const std::uint8_t* glyph = GlyphRows(character)) {
        for (int row = 0; row < kGlyphRows; ++row) {
            for (int column = 0; column < kGlyphColumns; ++column) {
                if (!((glyph[row] >> (kGlyphColumns - 1 - column)) & 1)) continue;
                for (std::uint32_t dy = 0; dy < kGlyphScaleY * sy; ++dy) {
                    for (std::uint32_t dx = 0; dx < (kGlyphScaleX + (bold ? 1 : 0)) * sx; ++dx) {
                        set((1 + column * kGlyphScaleX) * sx + dx, (1 + row * kGlyphScaleY) * sy + dy);
                    }
                }
            }
        }
    } else if (character >= 0x80) {
        // A character outside the font shows as an open box.
        for (std::uint32_t x = 2 * sx; x < 10 * sx; ++x) set(x, 3 * sy), set(x, 21 * sy - 1);
        // The box spans x 2..9 and y 3..20 of the unscaled cell.
        for (std::uint32_t y = 3 * sy; y < 21 * sy; ++y) set(2 * sx, y), set(10 * sx - 1, y);
    } else {
        // Bytes below 0x80 without a glyph take no room on the line.
        return;
    }
    // Underline rows are counted up from the cell's bottom edge: one or two dots thick.
    const int underline = std::max(style_.underline, style_.escUnderline ? 1 : 0);
    for (int thick = 0; thick < underline; ++thick)
        for (std::uint32_t x = 0; x < item.width; ++x) set(x, item.height - 1 - static_cast<std::uint32_t>(thick));
    // Reverse inverts the whole cell, underline included.
    if (style_.reverse)
        for (auto& dot : item.dots) dot ^= 1;
    lineWidth_ += item.width;
    line_.push_back(std::move(item));
}

void ReceiptPicture::EndLine(bool feed) {
    if (line_.empty()) {
        if (feed) Feed(style_.lineSpacing);
        return;
    }
    // The line is as tall as its tallest item but never less than the line spacing. Each item sits
    // on the bottom edge: a 24-dot glyph beside a 48-dot one is drawn from top + 24.
    std::uint32_t tallest = 0;
    for (const Item& item : line_) tallest = std::max(tallest, item.height);
    const std::uint32_t top = height_;
    // When Grow fails, the line is still discarded and marked printed, but nothing is drawn.
    if (Grow(top + std::max(tallest, style_.lineSpacing))) {
        std::uint32_t x = Left(lineWidth_);
        for (const Item& item : line_) {
            const std::uint32_t y0 = top + tallest - item.height;
            for (std::uint32_t dx = 0; dx < item.width; ++dx)
                for (std::uint32_t dy = 0; dy < item.height; ++dy)
                    if (item.dots[static_cast<std::size_t>(dx) * item.height + dy]) Set(x + dx, y0 + dy);
            x += item.width;
        }
    }
    printed_ = true;
    line_.clear();
    lineWidth_ = 0;
}

void ReceiptPicture::Feed(std::uint32_t dots) {
    // A zero feed changes nothing and does not count as printing.
    Grow(height_ + dots);
    printed_ = printed_ || dots > 0;
}

void ReceiptPicture::Block(const Item& item) {
    // Pending text is printed first, so the block starts below it.
    EndLine(false);
    const std::uint32_t top = height_;
    if (!Grow(top + item.height)) return;
    const std::uint32_t left = Left(item.width);
    for (std::uint32_t dx = 0; dx < item.width; ++dx)
        for (std::uint32_t dy = 0; dy < item.height; ++dy)
            if (item.dots[static_cast<std::size_t>(dx) * item.height + dy]) Set(left + dx, top + dy);
    printed_ = true;
}

// ESC * m nL nH: columns of 8 or 24 dots, printed within the text line.
void ReceiptPicture::ColumnImage(ByteView w) {
    if (w.size() < 5) return;
    const std::uint8_t m = w[2];
    const std::uint32_t columns = Le16(w, 3);
    // Modes 32 and above have 24-dot columns of three bytes; lower modes have 8-dot columns of one
    // byte.
    const std::uint32_t bytesHigh = m >= 32 ? 3 : 1;
    // The command must hold every column; a short one draws nothing.
    if (w.size() < 5 + static_cast<std::size_t>(columns) * bytesHigh) return;
    // Single density prints each column twice as wide; 8-dot columns print three times as high.
    Item item = Scaled(
        columns, bytesHigh * 8, (m & 1) ? 1 : 2, m >= 32 ? 1 : 3,
        [&](std::uint32_t c, std::uint32_t bit) { return (w[5 + c * bytesHigh + bit / 8] >> (7 - bit % 8)) & 1; });
    // Unlike raster images, these columns join the text line and wrap like a glyph.
    if (lineWidth_ + item.width > width_) EndLine(false);
    lineWidth_ += item.width;
    line_.push_back(std::move(item));
}

// GS v 0 m xL xH yL yH: rows of dots from the top, xL xH bytes a row.
void ReceiptPicture::RasterImage(ByteView w) {
    const std::uint32_t rowBytes = Le16(w, 4);
    const std::uint32_t rows = Le16(w, 6);
    // A passed-over image (only its head is here) is not drawn.
    if (w.size() < 8 + static_cast<std::size_t>(rowBytes) * rows || rowBytes == 0 || rows == 0) return;
    Block(Scaled(rowBytes * 8, rows, (w[3] & 1) ? 2 : 1, (w[3] & 2) ? 2 : 1,
                 [&](std::uint32_t x, std::uint32_t y) { return (w[8 + y * rowBytes + x / 8] >> (7 - x % 8)) & 1; }));
}

// GS ( L / GS 8 L: store a graphic (raster or column form), print it later.
void ReceiptPicture::Graphics(ByteView w, std::size_t at) {
    // Only functions in the 0x30 group are handled; function 0x32 prints the stored graphic, if
    // any.
    if (w.size() < at + 2 || w[at] != 0x30) return;
    const std::uint8_t fn = w[at + 1];
    if (fn == 0x32) {
        if (stored_.width > 0) Block(stored_);
        return;
    }
    // 0x70 stores raster data, rows of bytes; 0x71 stores column data, columns of bytes.
    if ((fn != 0x70 && fn != 0x71) || w.size() < at + 10) return;
    // Only the value 2 doubles a dimension; any other value means single size.
    const std::uint32_t sx = w[at + 3] == 2 ? 2 : 1;
    const std::uint32_t sy = w[at + 4] == 2 ? 2 : 1;
    const std::uint32_t width = Le16(w, at + 6);
    const std::uint32_t height = Le16(w, at + 8);
    const bool raster = fn == 0x70;
    // Width 10 and height 3 need (10 + 7) / 8 * 3 = 6 bytes as raster, and 10 * 1 = 10 bytes as
    // columns.
    const std::size_t need = raster ? static_cast<std::size_t>((width + 7) / 8) * height
                                    : static_cast<std::size_t>(width) * ((height + 7) / 8);
    const ByteView data = w.subspan(at + 10);
    // A store that fails the checks still erases the graphic stored before it.
    stored_ = Item{};
    if (data.size() < need || width == 0 || height == 0) return;
    stored_ = Scaled(width, height, sx, sy, [&](std::uint32_t x, std::uint32_t y) {
        return raster ? (data[y * ((width + 7) / 8) + x / 8] >> (7 - x % 8)) & 1
                      : (data[x * ((height + 7) / 8) + y / 8] >> (7 - y % 8)) & 1;
    });
}

// Dark is asked by module row, then column. Each module becomes a moduleWidth by moduleHeight
// block.
void ReceiptPicture::Modules(const SymbolModules& modules, std::uint32_t moduleWidth, std::uint32_t moduleHeight) {
    Item item;
    item.width = static_cast<std::uint32_t>(modules.columns) * moduleWidth;
    item.height = static_cast<std::uint32_t>(modules.rows) * moduleHeight;
    if (item.width > width_) return;  // a printer prints no symbol wider than its paper
    item.dots.assign(static_cast<std::size_t>(item.width) * item.height, 0);
    for (std::uint32_t x = 0; x < item.width; ++x)
        for (std::uint32_t y = 0; y < item.height; ++y)
            item.dots[static_cast<std::size_t>(x) * item.height + y] =
                modules.Dark(static_cast<int>(y / moduleHeight), static_cast<int>(x / moduleWidth)) ? 1 : 0;
    Block(item);
}

// GS ( k: QR code and PDF417 settings, data and print.
void ReceiptPicture::Symbol(ByteView w) {
    if (w.size() < 7) return;
    // After GS ( k pL pH, cn picks the symbol type and fn the function.
    const std::uint8_t cn = w[5], fn = w[6];
    const std::uint8_t n = w.size() > 7 ? w[7] : 0;
    PrinterCommand* data = cn == 0x31 ? &qrData_ : cn == 0x30 ? &pdfData_ : nullptr;
    if (!data) return;
    // The store function keeps everything after the byte at index 7 as the symbol's data,
    // replacing what was stored before.
    if (fn == 0x50 && w.size() >= 8) {
        data->assign(w.begin() + 8, w.end());
        return;
    }
    if (cn == 0x31) {
        if (fn == 0x43) style_.qrModule = std::clamp<std::uint32_t>(n, 1, 16);
        // '0'..'3' map to levels 1..4; other bytes keep the current level.
        if (fn == 0x45 && n >= 0x30 && n <= 0x33) style_.qrLevel = n - 0x30 + 1;
        if (fn == 0x51)
            if (const auto modules = EncodeQrCode(*data, style_.qrLevel))
                Modules(*modules, style_.qrModule, style_.qrModule);
    } else {
        if (fn == 0x43) style_.pdfModule = std::clamp<std::uint32_t>(n, 1, 8);
        if (fn == 0x44) style_.pdfRowHeight = std::clamp<std::uint32_t>(n, 2, 8);
        if (fn == 0x51)
            if (const auto modules = EncodePdf417(*data))
                Modules(*modules, style_.pdfModule, style_.pdfModule * style_.pdfRowHeight);
    }
}

// GS k: a barcode as tall as GS h set, its text above or below as GS H chose.
void ReceiptPicture::Barcode(ByteView w) {
    if (w.size() < 4) return;
    const std::uint8_t system = w[2];
    // Systems 0..6 drop the command's last byte; higher systems skip the byte at index 3 and take
    // the rest.
    const ByteView data = system <= 6 ? w.subspan(3, w.size() - 4) : w.subspan(4);
    const auto modules = EncodeBarcode(system, data);
    if (!modules) return;
    // The caption is drawn centred in default style on its own line, and the barcode's style is
    // put back afterwards.
    const auto caption = [&] {
        const Style kept = style_;
        style_ = Style{};
        style_.align = 1;
        for (const std::uint8_t byte : data) AddGlyph(byte);
        EndLine(false);
        style_ = kept;
    };
    EndLine(false);
    // Bit 0 puts the text above the bars and bit 1 below; value 3 gives both.
    if (style_.barcodeText & 1) caption();
    // Rows of a stacked symbol share the height.
    Modules(*modules, style_.barcodeModule, std::max<std::uint32_t>(1, style_.barcodeHeight / modules->rows));
    if (style_.barcodeText & 2) caption();
}

PrinterCommand ReceiptPicture::Png() {
    EndLine(false);
    // An empty picture still encodes as one blank row.
    const std::uint32_t height = std::max<std::uint32_t>(height_, 1);
    if (rows_.size() < static_cast<std::size_t>(height) * rowBytes_)
        rows_.resize(static_cast<std::size_t>(height) * rowBytes_);
    return EncodeMonochromePng(width_, height, [this](std::uint32_t y, std::span<std::uint8_t> row) {
        std::copy_n(rows_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes_), rowBytes_,
                    row.begin());
    });
}

}  // namespace kelvad::sim
