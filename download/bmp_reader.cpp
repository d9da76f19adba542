#include "download/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvad {

namespace {

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kLargestInfoHeader = 124;
// Resolutions beyond this (about 25 000 dpi) are not those of any image meant
// for paper; such a field marks a damaged header.
constexpr std::int64_t kMaxPixelsPerMetre = 1'000'000;
// A compressed image may describe far more pixels than it has bytes (a run
// or a skip covers many). Its claimed size is believed up to this many pixels
// per byte of data, and always up to 1024 x 1024.
constexpr std::uint64_t kRlePixelsPerByte = 256;
constexpr std::uint64_t kRleFreePixels = 1024ull * 1024ull;
// How much uncompressed pixel data is read at once (at least one row).
constexpr std::uint64_t kReadBlock = 256 * 1024;

using Failure = std::optional<std::string>;

// What the row loops return when the operator cancelled; ReadBmp turns it
// into "Cancelled".
constexpr const char* kStopped = "cancelled";

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t I32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(U32(p));
}

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask), shift_(std::countr_zero(mask)), bits_(std::popcount(mask)) {
        if (bits_ == 0 || bits_ >= 8) return;
        for (std::uint32_t value = 0; value < (1u << bits_); ++value) widened_[value] = Widen(value);
    }

    std::uint32_t mask() const { return mask_; }
    bool Contiguous() const { return mask_ != 0 && std::has_single_bit((mask_ >> shift_) + 1ull); }

    std::uint8_t Of(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return static_cast<std::uint8_t>(value >> (bits_ - 8));
        return widened_[value];
    }

private:
    std::uint8_t Widen(std::uint32_t value) const {
        // Repeating the bits spreads the channel's range over 0..255 exactly
        // (five bits 11111 become 11111111).
        std::uint32_t out = 0;
        for (int position = 8 - bits_; position > -bits_; position -= bits_) {
            out |= position >= 0 ? value << position : value >> -position;
        }
        return static_cast<std::uint8_t>(out);
    }

    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::array<std::uint8_t, 128> widened_{};  // every value of a channel narrower than 8 bits
};

struct Layout {
    BmpInfo info;
    bool topDown = false;
    std::uint32_t compression = kRgb;
    std::vector<Rgb> palette;
    Channel red, green, blue;
    std::uint64_t dataOffset = 0;
    std::uint64_t stride = 0;  // bytes per stored row (uncompressed)
};

std::string Number(std::uint64_t n) {
    return std::to_string(n);
}

Failure CheckMasks(Layout& layout, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    layout.red = Channel(r);
    layout.green = Channel(g);
    layout.blue = Channel(b);
    const std::uint64_t limit = (1ull << layout.info.bitsPerPixel) - 1;
    for (const Channel* channel : {&layout.red, &layout.green, &layout.blue}) {
        if (channel->mask() == 0) return "a colour mask is empty";
        if (!channel->Contiguous()) return "a colour mask has gaps";
        if (channel->mask() > limit) return "a colour mask lies outside the pixel's bits";
    }
    if ((r & g) || (r & b) || (g & b)) return "the colour masks overlap";
    return std::nullopt;
}

Failure ReadLayout(ByteSource& source, Layout& layout) {
    const std::uint64_t fileSize = source.Size();
    std::array<std::uint8_t, kFileHeaderSize + kLargestInfoHeader + 16> head{};
    if (fileSize < 2 || !source.ReadAt(0, head.data(), 2) || head[0] != 'B' || head[1] != 'M') {
        return "not a bitmap (no \"BM\" signature)";
    }
    if (fileSize < kFileHeaderSize + 4 || !source.ReadAt(0, head.data(), kFileHeaderSize + 4)) {
        return "the file ends inside its header";
    }
    if (U32(&head[2]) > fileSize) return "the file is shorter than its header says";
    const std::uint32_t offBits = U32(&head[10]);
    const std::uint32_t headerSize = U32(&head[14]);
    switch (headerSize) {
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124: break;
        default: return "unknown header size " + Number(headerSize);
    }
    if (fileSize < kFileHeaderSize + headerSize || !source.ReadAt(0, head.data(), kFileHeaderSize + headerSize)) {
        return "the file ends inside its header";
    }
    const std::uint8_t* h = &head[kFileHeaderSize];
    const bool core = headerSize == 12;
    const bool os2v2 = headerSize == 16 || headerSize == 64;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint32_t colorsUsed = 0;
    if (core) {
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        layout.info.bitsPerPixel = U16(h + 10);
    } else {
        width = I32(h + 4);
        height = I32(h + 8);
        planes = U16(h + 12);
        layout.info.bitsPerPixel = U16(h + 14);
        if (headerSize >= 20) layout.compression = U32(h + 16);
        if (headerSize >= 24) {
            const std::uint32_t imageSize = U32(h + 20);
            if (imageSize != 0 && (offBits > fileSize || imageSize > fileSize - offBits)) {
                return "the image size field exceeds the file";
            }
        }
        if (headerSize >= 32) {
            for (std::int64_t density : {std::int64_t{I32(h + 24)}, std::int64_t{I32(h + 28)}}) {
                if (density < 0 || density > kMaxPixelsPerMetre) return "implausible resolution " + Number(density);
            }
        }
        if (headerSize >= 36) colorsUsed = U32(h + 32);
    }
    if (planes != 1) return "the plane count is " + Number(planes) + ", not 1";
    // Embedded JPEG and PNG data have no bit count of their own to check first.
    if (!os2v2 && layout.compression == kJpeg) return "embedded JPEG data is not supported";
    if (!os2v2 && layout.compression == kPng) return "embedded PNG data is not supported";
    const std::uint16_t bpp = layout.info.bitsPerPixel;
    switch (bpp) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: return "unsupported bits per pixel: " + Number(bpp);
    }
    if (width <= 0) return "the width is not positive";
    if (height == 0 || height == std::numeric_limits<std::int32_t>::min()) return "the height is zero or invalid";
    layout.topDown = height < 0;
    layout.info.width = static_cast<std::int32_t>(width);
    layout.info.height = static_cast<std::int32_t>(height < 0 ? -height : height);

    // What follows the header: bit-field masks (BITMAPINFOHEADER only), then the colour table.
    std::uint64_t tableStart = kFileHeaderSize + headerSize;
    switch (layout.compression) {
        case kRgb:
            if (bpp == 16) CheckMasks(layout, 0x7C00, 0x03E0, 0x001F);
            if (bpp == 32) CheckMasks(layout, 0xFF0000, 0x00FF00, 0x0000FF);
            break;
        case kRle8:
            if (bpp != 8) return "RLE8 compression needs 8 bits per pixel";
            break;
        case kRle4:
            if (bpp != 4) return "RLE4 compression needs 4 bits per pixel";
            break;
        case kBitFields:
        case kAlphaBitFields: {
            if (os2v2) return "OS/2 Huffman compression is not supported";
            if (bpp != 16 && bpp != 32) return "bit-field masks need 16 or 32 bits per pixel";
            std::array<std::uint8_t, 12> masks{};
            if (headerSize >= 52) {
                std::copy_n(h + 40, masks.size(), masks.begin());
            } else {
                if (!source.ReadAt(tableStart, masks.data(), masks.size())) return "the file ends inside its masks";
                tableStart += layout.compression == kAlphaBitFields ? 16 : 12;
            }
            if (auto failure = CheckMasks(layout, U32(&masks[0]), U32(&masks[4]), U32(&masks[8]))) return failure;
            break;
        }
        case kJpeg: return os2v2 ? "OS/2 RLE24 compression is not supported" : "embedded JPEG data is not supported";
        case kPng: return "embedded PNG data is not supported";
        default: return "unknown compression " + Number(layout.compression);
    }
    const bool rle = layout.compression == kRle8 || layout.compression == kRle4;
    if (rle && layout.topDown) return "a compressed image cannot be stored top-down";

    if (offBits > fileSize) return "the pixel data lies past the end of the file";
    if (offBits < kFileHeaderSize + headerSize) return "the pixel data overlaps the header";
    layout.dataOffset = offBits;

    if (bpp <= 8) {
        const std::uint64_t entrySize = core ? 3 : 4;
        const std::uint64_t fullTable = 1ull << bpp;
        std::uint64_t count = colorsUsed != 0 ? colorsUsed : fullTable;
        // Without a count the table ends where the pixels begin (older writers store short tables).
        if (colorsUsed == 0 && offBits >= tableStart) count = std::min(count, (offBits - tableStart) / entrySize);
        if (tableStart > fileSize || count > (fileSize - tableStart) / entrySize) {
            return "the colour table extends past the end of the file";
        }
        count = std::min(count, fullTable);  // entries no pixel can name are ignored
        if (count == 0) return "the colour table is empty";
        std::vector<std::uint8_t> table(count * entrySize);
        if (!source.ReadAt(tableStart, table.data(), table.size())) return "the file ends inside its colour table";
        layout.palette.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = &table[i * entrySize];
            layout.palette[i] = Rgb{entry[2], entry[1], entry[0]};
        }
        layout.info.blackAndWhite = bpp == 1 && std::all_of(layout.palette.begin(), layout.palette.end(), [](Rgb c) {
                                        return c == Rgb{0, 0, 0} || c == Rgb{255, 255, 255};
                                    });
    }

    const std::uint64_t available = fileSize - offBits;
    const std::uint64_t w = static_cast<std::uint64_t>(layout.info.width);
    const std::uint64_t rows = static_cast<std::uint64_t>(layout.info.height);
    if (rle) {
        if (w * rows > std::max(kRleFreePixels, available * kRlePixelsPerByte)) {
            return "the image is far larger than its compressed data can describe";
        }
    } else {
        layout.stride = (w * bpp + 31) / 32 * 4;
        if (layout.stride > available || rows > available / layout.stride) {
            return "the file holds fewer pixels than its header claims";
        }
    }
    return std::nullopt;
}

Failure BadIndex(unsigned index, std::size_t tableSize) {
    return "colour index " + Number(index) + " lies outside the colour table of " + Number(tableSize);
}

// One index a byte from a stored row of 1, 2, 4 or 8 bits per pixel: each
// byte of the file becomes its 8 / Bits indices through a table of all 256.
template <unsigned Bits>
void UnpackIndices(const std::uint8_t* in, std::size_t width, std::uint8_t* out) {
    if constexpr (Bits == 8) {
        std::copy_n(in, width, out);
    } else {
        constexpr unsigned kPerByte = 8 / Bits;
        using Indices = std::array<std::uint8_t, kPerByte>;
        static const std::array<Indices, 256> kTable = [] {
            std::array<Indices, 256> table{};
            for (unsigned byte = 0; byte < 256; ++byte) {
                for (unsigned k = 0; k < kPerByte; ++k) {
                    table[byte][k] = static_cast<std::uint8_t>(byte >> (8 - Bits * (k + 1)) & ((1u << Bits) - 1));
                }
            }
            return table;
        }();
        std::size_t x = 0;
        for (; x + kPerByte <= width; x += kPerByte, ++in) std::copy_n(kTable[*in].data(), kPerByte, out + x);
        if (x < width) std::copy_n(kTable[*in].data(), width - x, out + x);
    }
}

void UnpackIndices(std::uint16_t bpp, const std::uint8_t* in, std::size_t width, std::uint8_t* out) {
    switch (bpp) {
        case 1: return UnpackIndices<1>(in, width, out);
        case 2: return UnpackIndices<2>(in, width, out);
        case 4: return UnpackIndices<4>(in, width, out);
        default: return UnpackIndices<8>(in, width, out);
    }
}

// A table shorter than the pixels' bits can name leaves indices without a
// colour. One pass finds the highest index; only a row that has one too high
// is searched for the first.
Failure CheckIndices(std::span<const std::uint8_t> indices, std::size_t tableSize) {
    unsigned highest = 0;
    for (std::uint8_t index : indices) highest = std::max<unsigned>(highest, index);
    if (highest < tableSize) return std::nullopt;
    for (std::uint8_t index : indices) {
        if (index >= tableSize) return BadIndex(index, tableSize);
    }
    return std::nullopt;
}

void IndicesToRgb(std::span<const std::uint8_t> indices, const std::vector<Rgb>& palette, Rgb* out) {
    for (std::size_t x = 0; x < indices.size(); ++x) out[x] = palette[indices[x]];
}

void BgrToRgb(const std::uint8_t* in, std::size_t step, std::size_t width, Rgb* out) {
    for (std::size_t x = 0; x < width; ++x, in += step) out[x] = Rgb{in[2], in[1], in[0]};
}

// Widens 16-bit and bit-field pixels to blue, green, red and a byte of no
// colour. A 16-bit pixel is looked up in a table of all 65 536 (built once
// per image, fixed in size); a 32-bit one goes channel by channel.
class BitFieldWidener {
public:
    explicit BitFieldWidener(const Layout& layout) : layout_(layout) {
        if (layout.info.bitsPerPixel != 16) return;
        table16_.resize(std::size_t{1} << 16);
        for (std::uint32_t pixel = 0; pixel < table16_.size(); ++pixel) table16_[pixel] = Widen(pixel);
    }

    void Row(const std::uint8_t* in, std::size_t width, std::uint8_t* bgrx) const {
        if (!table16_.empty()) {
            for (std::size_t x = 0; x < width; ++x, in += 2, bgrx += 4) std::copy_n(table16_[U16(in)].data(), 4, bgrx);
        } else {
            for (std::size_t x = 0; x < width; ++x, in += 4, bgrx += 4) std::copy_n(Widen(U32(in)).data(), 4, bgrx);
        }
    }

private:
    std::array<std::uint8_t, 4> Widen(std::uint32_t pixel) const {
        return {layout_.blue.Of(pixel), layout_.green.Of(pixel), layout_.red.Of(pixel), 0};
    }

    const Layout& layout_;
    std::vector<std::array<std::uint8_t, 4>> table16_;
};

// Whether rows can go to the sink as stored: 24-bit, or 32-bit with the
// usual masks. Returns the bytes per pixel, or 0.
std::size_t StoredBgrStep(const Layout& layout) {
    if (layout.info.bitsPerPixel == 24) return 3;
    if (layout.info.bitsPerPixel == 32 && layout.red.mask() == 0xFF0000 && layout.green.mask() == 0xFF00 &&
        layout.blue.mask() == 0xFF) {
        return 4;
    }
    return 0;
}

Failure ReadUncompressed(ByteSource& source, const Layout& layout, BmpRowSink& sink, const TransferControl& control) {
    // Many rows per read: a read per row costs more than converting a narrow
    // row, and a block this size still stays in the processor's cache.
    const std::uint64_t height = static_cast<std::uint64_t>(layout.info.height);
    const std::uint64_t rowsPerRead = std::clamp<std::uint64_t>(kReadBlock / layout.stride, 1, height);
    std::vector<std::uint8_t> stored(rowsPerRead * layout.stride);
    const std::uint16_t bpp = layout.info.bitsPerPixel;
    const std::size_t bgrStep = StoredBgrStep(layout);
    const bool indexed = bpp <= 8;
    // Every index is checked unless the table has a colour for each one.
    const bool fullTable = indexed && layout.palette.size() >= (std::size_t{1} << bpp);
    const std::size_t width = static_cast<std::size_t>(layout.info.width);
    std::optional<BitFieldWidener> widener;
    if (!indexed && bgrStep == 0) widener.emplace(layout);
    // A row of indices, or one widened to blue, green, red and a spare byte.
    std::vector<std::uint8_t> converted(indexed ? width : bgrStep == 0 ? width * 4 : 0);
    std::vector<Rgb> row;
    for (std::uint64_t first = 0; first < height; first += rowsPerRead) {
        const std::uint64_t rows = std::min(rowsPerRead, height - first);
        if (!source.ReadAt(layout.dataOffset + first * layout.stride, stored.data(), rows * layout.stride)) {
            return "the file could not be read";
        }
        for (std::uint64_t i = first; i < first + rows; ++i) {
            if (control.Cancelled()) return kStopped;
            const std::uint8_t* in = stored.data() + (i - first) * layout.stride;
            const auto y = static_cast<std::int32_t>(layout.topDown ? i : height - 1 - i);
            row.resize(width);
            if (bgrStep != 0) {
                if (sink.StoredBgrRow(y, {in, width * bgrStep}, bgrStep)) continue;
                BgrToRgb(in, bgrStep, width, row.data());
            } else if (indexed) {
                UnpackIndices(bpp, in, width, converted.data());
                if (!fullTable) {
                    if (auto failure = CheckIndices(converted, layout.palette.size())) return failure;
                }
                if (sink.IndexRow(y, converted)) continue;
                IndicesToRgb(converted, layout.palette, row.data());
            } else {
                widener->Row(in, width, converted.data());
                if (sink.StoredBgrRow(y, converted, 4)) continue;
                BgrToRgb(converted.data(), 4, width, row.data());
            }
            sink.Row(y, row);
        }
    }
    return std::nullopt;
}

// Hands out the bytes of the compressed data one by one, reading ahead in blocks.
class ByteStream {
public:
    ByteStream(ByteSource& source, std::uint64_t begin) : source_(source), next_(begin) {}

    bool Next(std::uint8_t& out) {
        if (position_ == filled_ && !Refill()) return false;
        out = buffer_[position_++];
        return true;
    }

private:
    bool Refill() {
        const std::uint64_t left = source_.Size() - std::min(next_, source_.Size());
        filled_ = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer_.size()));
        position_ = 0;
        if (filled_ == 0 || !source_.ReadAt(next_, buffer_.data(), filled_)) return false;
        next_ += filled_;
        return true;
    }

    ByteSource& source_;
    std::uint64_t next_;
    std::array<std::uint8_t, 64 * 1024> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

// RLE8 and RLE4. Pixels the data skips (a delta, an early end of line or of
// the image) take colour 0 of the table. Rows are always stored bottom-up.
Failure ReadRunLength(ByteSource& source, const Layout& layout, BmpRowSink& sink, const TransferControl& control) {
    const bool four = layout.compression == kRle4;
    const std::int32_t width = layout.info.width;
    const std::int32_t height = layout.info.height;
    const std::size_t tableSize = layout.palette.size();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width), 0);  // colour indices
    std::vector<Rgb> colours;
    auto stream = std::make_unique<ByteStream>(source, layout.dataOffset);
    std::int32_t stored = 0;  // rows handed out so far, from the bottom
    std::int32_t x = 0;

    auto finishRow = [&] {
        const std::int32_t y = height - 1 - stored;
        if (!sink.IndexRow(y, row)) {
            colours.resize(row.size());
            IndicesToRgb(row, layout.palette, colours.data());
            sink.Row(y, colours);
        }
        std::fill(row.begin(), row.end(), 0);
        ++stored;
        x = 0;
    };
    auto put = [&](unsigned index) -> Failure {
        if (index >= tableSize) return BadIndex(index, tableSize);
        row[static_cast<std::size_t>(x++)] = static_cast<std::uint8_t>(index);
        return std::nullopt;
    };
    auto crossesRow = [&](unsigned count) { return stored >= height || count > static_cast<unsigned>(width - x); };

    for (;;) {
        // Looked at for every code, not every row: skips that move nowhere
        // can fill a large file without finishing a row.
        if (control.Cancelled()) return kStopped;
        std::uint8_t count = 0;
        std::uint8_t value = 0;
        if (!stream->Next(count) || !stream->Next(value)) return "the compressed data ends without an end mark";
        if (count > 0) {
            if (stored >= height) return "a run lies past the end of the image";
            // Some writers (ImageMagick's RLE8 among them) pad a row with a run
            // past its last pixel; as common readers do, that part is dropped.
            const unsigned inside = std::min(unsigned{count}, static_cast<unsigned>(width - x));
            for (unsigned i = 0; i < inside; ++i) {
                const unsigned index = four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
                if (auto failure = put(index)) return failure;
            }
            continue;
        }
        switch (value) {
            case 0:  // end of line
                if (stored >= height) return "the compressed data has more rows than the image";
                finishRow();
                break;
            case 1:  // end of the image
                while (stored < height) finishRow();
                return std::nullopt;
            case 2: {  // skip right and up
                std::uint8_t dx = 0;
                std::uint8_t dy = 0;
                if (!stream->Next(dx) || !stream->Next(dy)) return "the compressed data ends without an end mark";
                if (crossesRow(dx) || dy >= height - stored) return "a skip leaves the image";
                const std::int32_t column = x + dx;
                for (unsigned i = 0; i < dy; ++i) finishRow();
                x = column;
                break;
            }
            default: {  // literal pixels, padded to a 16-bit boundary
                const unsigned literal = value;
                if (crossesRow(literal)) return "a literal run crosses the end of a row";
                const unsigned bytes = four ? (literal + 1) / 2 : literal;
                std::uint8_t data = 0;
                for (unsigned i = 0; i < literal; ++i) {
                    if ((!four || i % 2 == 0) && !stream->Next(data)) {
                        return "the compressed data ends inside a literal run";
                    }
                    const unsigned index = four ? (i % 2 == 0 ? data >> 4 : data & 0x0F) : data;
                    if (auto failure = put(index)) return failure;
                }
                if (bytes % 2 == 1 && !stream->Next(data)) return "the compressed data ends inside a literal run";
                break;
            }
        }
    }
}

}  // namespace

std::optional<Notice> ReadBmp(ByteSource& source, BmpRowSink& sink, const char* failureId,
                              const TransferControl& control) {
    Layout layout;
    Failure failure = ReadLayout(source, layout);
    if (failure) return Notice::Error(failureId, *failure);
    layout.info.palette = layout.palette;
    if (auto refusal = sink.Begin(layout.info)) return refusal;
    const bool rle = layout.compression == kRle8 || layout.compression == kRle4;
    failure = rle ? ReadRunLength(source, layout, sink, control) : ReadUncompressed(source, layout, sink, control);
    if (failure && control.Cancelled()) return CancelledNotice();
    if (failure) return Notice::Error(failureId, *failure);
    return std::nullopt;
}

}  // namespace kelvad
