#pragma once
// Small .bmp files built in memory for the logo tests.

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "download/bmp_reader.h"

namespace kelvad::test {

inline void PutLe(PrinterCommand& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// BITMAPFILEHEADER + BITMAPINFOHEADER and the colour table, for `dataSize`
// bytes of pixel data stored with `compression` (0 none, 1 RLE8).
inline PrinterCommand BmpHead(int width, int height, int bpp, std::uint32_t compression, std::uint32_t dataSize,
                              const std::vector<Rgb>& table) {
    const std::uint32_t offset = 54 + static_cast<std::uint32_t>(table.size()) * 4;
    PrinterCommand file = {'B', 'M'};
    PutLe(file, offset + dataSize, 4);
    PutLe(file, 0, 4);
    PutLe(file, offset, 4);
    PutLe(file, 40, 4);
    PutLe(file, static_cast<std::uint32_t>(width), 4);
    PutLe(file, static_cast<std::uint32_t>(height), 4);
    PutLe(file, 1, 2);
    PutLe(file, static_cast<std::uint32_t>(bpp), 2);
    // The compression, the compressed data's size, no resolution, the table's size.
    const std::uint32_t imageSize = compression == 0 ? 0 : dataSize;
    for (std::uint32_t field : {compression, imageSize, 0u, 0u, static_cast<std::uint32_t>(table.size()), 0u}) {
        PutLe(file, field, 4);
    }
    for (Rgb c : table) file.insert(file.end(), {c.b, c.g, c.r, 0});
    return file;
}

// Bottom-up rows; `table` for 1 bit per pixel.
inline PrinterCommand BmpFile(int width, int height, int bpp, const std::vector<Rgb>& table,
                              const std::function<void(PrinterCommand& row, int y)>& row) {
    const std::uint32_t stride = static_cast<std::uint32_t>((width * bpp + 31) / 32 * 4);
    PrinterCommand file = BmpHead(width, height, bpp, 0, stride * static_cast<std::uint32_t>(height), table);
    for (int y = height - 1; y >= 0; --y) {
        PrinterCommand stored;
        row(stored, y);
        stored.resize(stride, 0);
        file.insert(file.end(), stored.begin(), stored.end());
    }
    return file;
}

inline PrinterCommand Bmp24(int width, int height, const std::function<Rgb(int x, int y)>& pixel) {
    return BmpFile(width, height, 24, {}, [&](PrinterCommand& row, int y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            row.insert(row.end(), {c.b, c.g, c.r});
        }
    });
}

inline PrinterCommand Bmp24(int width, int height, Rgb colour) {
    return Bmp24(width, height, [colour](int, int) { return colour; });
}

// 1 bit per pixel with the two table colours; `index(x, y)` picks one.
inline PrinterCommand Bmp1(int width, int height, Rgb colour0, Rgb colour1,
                           const std::function<int(int x, int y)>& index) {
    return BmpFile(width, height, 1, {colour0, colour1}, [&](PrinterCommand& row, int y) {
        row.assign(static_cast<std::size_t>((width + 7) / 8), 0);
        for (int x = 0; x < width; ++x) {
            if (index(x, y)) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    });
}

// An RLE8 bitmap of `width` x `height` pixels: the compressed `data` as given.
inline PrinterCommand Rle8Bmp(int width, int height, const std::vector<Rgb>& table, const PrinterCommand& data) {
    PrinterCommand file = BmpHead(width, height, 8, 1, static_cast<std::uint32_t>(data.size()), table);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// An 8 x 8 RLE8 bitmap whose `bytes` of data are skips that move nowhere
// (00 02 00 00) before the end mark: reading it takes long, it finishes no row.
inline PrinterCommand SpinningRle8(std::size_t bytes) {
    PrinterCommand data;
    data.reserve(bytes + 2);
    while (data.size() + 4 <= bytes) data.insert(data.end(), {0x00, 0x02, 0x00, 0x00});
    data.insert(data.end(), {0x00, 0x01});
    return Rle8Bmp(8, 8, {Rgb{0, 0, 0}, Rgb{255, 255, 255}}, data);
}

// The head of an RLE8 bitmap declaring `width` x `height` pixels, in a sparse
// file of `fileSize` bytes: RLE allows 256 pixels a byte, so a reader believes
// a size of up to 256 x `fileSize` pixels.
inline bool WriteSparseRle8(const std::string& path, std::uint32_t width, std::uint32_t height, off_t fileSize) {
    PrinterCommand head = Rle8Bmp(1, 1, {Rgb{0, 0, 0}, Rgb{255, 255, 255}}, {});
    head[2] = head[3] = head[4] = head[5] = 0;  // no file size of its own to contradict
    for (int i = 0; i < 4; ++i) {
        head[std::size_t(18 + i)] = static_cast<std::uint8_t>(width >> (8 * i));
        head[std::size_t(22 + i)] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.close();
    return out && ::truncate(path.c_str(), fileSize) == 0;
}

inline bool WriteFile(const std::string& path, const PrinterCommand& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline std::optional<PrinterCommand> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return PrinterCommand{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kelvad::test
