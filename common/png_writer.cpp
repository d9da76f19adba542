#include "common/png_writer.h"

// next_in is a pointer to const then: the rows are only read.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace kelvad {

namespace {

// PNG sizes are 31-bit numbers.
constexpr std::uint32_t kMaxPngSide = 0x7FFFFFFF;
// Compressed data goes out in IDAT chunks of this size (the last may be shorter).
constexpr std::size_t kIdatSize = 64 * 1024;

void PutU32(PrinterCommand& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

bool PutChunk(const PngOutput& out, std::string_view type, ByteView data) {
    PrinterCommand head;
    PutU32(head, static_cast<std::uint32_t>(data.size()));
    head.insert(head.end(), type.begin(), type.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, head.data() + 4, static_cast<uInt>(type.size()));
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    PrinterCommand tail;
    PutU32(tail, static_cast<std::uint32_t>(crc));
    return out(head) && (data.empty() || out(data)) && out(tail);
}

// Deflates the filtered rows into IDAT chunks as they fill.
class IdatWriter {
public:
    explicit IdatWriter(const PngOutput& out) : out_(out), chunk_(kIdatSize) {
        // zlib's default level: on dithered pictures the highest level saves
        // about a third more but takes four times as long, where the regular
        // patterns of ordered dither are its slowest case.
        started_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK;
        stream_.next_out = chunk_.data();
        stream_.avail_out = static_cast<uInt>(chunk_.size());
    }
    ~IdatWriter() {
        if (started_) deflateEnd(&stream_);
    }
    IdatWriter(const IdatWriter&) = delete;
    IdatWriter& operator=(const IdatWriter&) = delete;

    bool started() const { return started_; }

    bool Add(ByteView bytes) {
        stream_.next_in = bytes.data();
        stream_.avail_in = static_cast<uInt>(bytes.size());
        while (stream_.avail_in > 0) {
            if (deflate(&stream_, Z_NO_FLUSH) == Z_STREAM_ERROR) return false;
            // deflate stops early only for want of room.
            if (stream_.avail_in > 0 && stream_.avail_out != 0) return false;
            if (!EmitIfFull()) return false;
        }
        return true;
    }

    bool Finish() {
        for (;;) {
            const int status = deflate(&stream_, Z_FINISH);
            if (status == Z_STREAM_END) break;
            if ((status != Z_OK && status != Z_BUF_ERROR) || stream_.avail_out != 0) return false;
            if (!EmitIfFull()) return false;
        }
        const std::size_t used = chunk_.size() - stream_.avail_out;
        return used == 0 || PutChunk(out_, "IDAT", ByteView(chunk_).first(used));
    }

private:
    bool EmitIfFull() {
        if (stream_.avail_out != 0) return true;
        if (!PutChunk(out_, "IDAT", chunk_)) return false;
        stream_.next_out = chunk_.data();
        stream_.avail_out = static_cast<uInt>(chunk_.size());
        return true;
    }

    const PngOutput& out_;
    std::vector<std::uint8_t> chunk_;
    z_stream stream_{};
    bool started_ = false;
};

}  // namespace

bool WriteMonochromePng(std::uint32_t width, std::uint32_t height, const MonochromeRows& rows, const PngOutput& out) {
    if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide) return false;
    IdatWriter idat(out);
    if (!idat.started()) return false;
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PrinterCommand header;
    PutU32(header, width);
    PutU32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, greyscale, deflate, filter 0, no interlace
    if (!out(kSignature) || !PutChunk(out, "IHDR", header)) return false;

    // Filter byte 0 (none, the usual choice below 8 bits a pixel), then the
    // packed row; a set bit is white in a greyscale PNG.
    std::vector<std::uint8_t> line(1 + (std::size_t{width} + 7) / 8);
    const std::span<std::uint8_t> pixels = std::span(line).subspan(1);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        rows(y, pixels);
        for (std::uint8_t& byte : pixels) byte = static_cast<std::uint8_t>(~byte);
        if (!idat.Add(line)) return false;
    }
    return idat.Finish() && PutChunk(out, "IEND", {});
}

PrinterCommand EncodeMonochromePng(std::uint32_t width, std::uint32_t height, const MonochromeRows& rows) {
    PrinterCommand png;
    const bool written = WriteMonochromePng(width, height, rows, [&](ByteView bytes) {
        png.insert(png.end(), bytes.begin(), bytes.end());
        return true;
    });
    if (!written) png.clear();
    return png;
}

MonochromeRows ColumnMajorRows(const std::uint8_t* columns, std::uint32_t width, std::uint32_t height) {
    const std::size_t columnBytes = height / 8;
    return [columns, width, columnBytes](std::uint32_t y, std::span<std::uint8_t> row) {
        const std::uint8_t* band = columns + y / 8;
        const unsigned bit = 0x80u >> (y % 8);
        for (std::uint32_t x = 0; x < width; ++x, band += columnBytes) {
            if (*band & bit) row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    };
}

}  // namespace kelvad
