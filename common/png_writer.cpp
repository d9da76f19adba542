#include "download/png_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kelvad {

namespace {

std::uint32_t Crc32(ByteView bytes, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutU32(PrinterCommand& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(PrinterCommand& out, std::string_view type, const PrinterCommand& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32(out, Crc32(ByteView(out).subspan(start)));
}

}  // namespace

PrinterCommand EncodeMonochromePng(std::uint32_t width, std::uint32_t height,
                                   const std::function<bool(std::uint32_t, std::uint32_t)>& black) {
    // Filter byte 0 and the packed row; a set bit is white in a greyscale PNG.
    const std::size_t rowBytes = 1 + (std::size_t{width} + 7) / 8;
    PrinterCommand raw(rowBytes * height, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = &raw[y * rowBytes + 1];
        for (std::uint32_t x = 0; x < width; ++x) {
            if (!black(x, y)) row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
    // zlib stream of stored blocks (at most 65535 bytes each) and its Adler-32.
    PrinterCommand zlib = {0x78, 0x01};
    std::size_t offset = 0;
    do {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + size == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(size));
        zlib.push_back(static_cast<std::uint8_t>(size >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~size));
        zlib.push_back(static_cast<std::uint8_t>(~size >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                    raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(zlib, (b << 16) | a);

    PrinterCommand png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PrinterCommand header;
    PutU32(header, width);
    PutU32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, greyscale, deflate, filter 0, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace kelvad
