#pragma once
// A bitmap turned into the printer's logo: a grey level per pixel, ordered
// dithering against a 16 x 16 threshold table, and the dots packed column by
// column into the image block of FS q (define NV bit image).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "common/result.h"
#include "common/transfer.h"
#include "download/bmp_reader.h"

namespace kelvad {

inline constexpr std::uint8_t kFs = 0x1C;
inline constexpr std::uint8_t kDefineNvBitImage = 0x71;  // 'q'
inline constexpr std::size_t kLogoBlockHeaderSize = 4;
// The most a logo's block (size header and dots) may take. The printers keep
// their logos in non-volatile memory of at most 2 Mbit (256 KiB, some models
// 64 KiB), the blocks' size headers included, so a larger block could not be
// stored by any of them. The block's own 16-bit counts of 8 dots would allow
// 34 GB, which this computer would have to hold before a byte went out.
inline constexpr std::uint64_t kLogoMemoryBytes = 256 * 1024;

// T[i][j] at index i * 16 + j, consulted as T[x mod 16][y mod 16].
const std::array<std::uint8_t, 256>& DitherThresholds();

// (red x 0.30 + green x 0.59) + blue x 0.11 in double precision, truncated.
std::uint8_t GreyLevel(Rgb colour);

struct LogoImage {
    std::int32_t width = 0;  // the bitmap's, in pixels
    std::int32_t height = 0;
    std::uint32_t widthDots = 0;   // PW: the width raised to a multiple of 8
    std::uint32_t heightDots = 0;  // PH
    // xL xH yL yH, then PW x PH / 8 bytes of dots, column by column.
    PrinterCommand block;

    // Whether the printer prints a dot at column x, row y of the block.
    bool Dot(std::uint32_t x, std::uint32_t y) const {
        return block[kLogoBlockHeaderSize + x * (heightDots / 8) + y / 8] & (0x80u >> (y % 8));
    }
};

// Converts a .bmp file; a refusal is "Download logo fail" with the reason (a
// picture whose block exceeds kLogoMemoryBytes is refused with its size
// before its dots are allocated). A cancel seen between rows gives "Cancelled".
Result<LogoImage> ConvertLogo(ByteSource& source, const TransferControl& control = {});
Result<LogoImage> LoadLogoImage(const std::string& path, const TransferControl& control = {});

// 1C 71 n: the head of a download of `count` logos (1 to 64).
PrinterCommand LogoListHead(std::size_t count);

}  // namespace kelvad
