#pragma once
// PNG files of 1-bit pictures: the command line's logo previews and the logos
// the virtual printer stores. Compressed with zlib and written row by row, so
// memory holds a row and the compressor's state whatever the picture's size.

#include <cstdint>
#include <functional>
#include <span>

#include "common/bytes.h"

namespace kelvad {

// Fills `row`, (width + 7) / 8 bytes that arrive zeroed, with picture row y:
// one bit a pixel, the leftmost in the most significant bit, a set bit black.
using MonochromeRows = std::function<void(std::uint32_t y, std::span<std::uint8_t> row)>;
// Takes the file's bytes in order; false stops the writing.
using PngOutput = std::function<bool(ByteView bytes)>;

// Writes a greyscale 1-bit PNG of width x height pixels, rows from the top.
// False when the picture is empty or larger than a PNG holds, when zlib
// cannot start, or when `out` refused bytes.
bool WriteMonochromePng(std::uint32_t width, std::uint32_t height, const MonochromeRows& rows, const PngOutput& out);

// The same PNG in memory (empty where WriteMonochromePng fails).
PrinterCommand EncodeMonochromePng(std::uint32_t width, std::uint32_t height, const MonochromeRows& rows);

// The rows of a picture stored as the printer's logo commands store it:
// column by column from the left, each column (height / 8) bytes from the top,
// the topmost dot of a byte in its most significant bit, a set bit a dot.
// `columns` (width x height / 8 bytes) must outlive the rows.
MonochromeRows ColumnMajorRows(const std::uint8_t* columns, std::uint32_t width, std::uint32_t height);

}  // namespace kelvad
