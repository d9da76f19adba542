#pragma once
// The inner loop of the logo conversion: one row of pixels against its row of
// the threshold table. A pixel prints when its grey level,
// (red x 0.30 + green x 0.59) + blue x 0.11 in double precision and truncated,
// is at most the threshold of its column.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "download/bmp_reader.h"

namespace kelvad {

// The thresholds of one image row, in the order the columns meet them:
// column x uses entry x mod 16.
using RowThresholds = std::array<std::uint8_t, 16>;

// `width` pixels stored blue, green, red, `step` (3 or 4) bytes apart, in
// width x step bytes. For every pixel x that prints, `mask` is set in
// dots[x]; other bits are left alone.
void DitherBgrRow(const std::uint8_t* bgr, std::size_t step, std::size_t width, const RowThresholds& thresholds,
                  std::uint8_t mask, std::uint8_t* dots);
// The same without vector instructions: what DitherBgrRow does where the
// processor has no SSSE3, open to tests on every processor.
void DitherBgrRowPortable(const std::uint8_t* bgr, std::size_t step, std::size_t width, const RowThresholds& thresholds,
                          std::uint8_t mask, std::uint8_t* dots);
// The grey level of each entry of a colour table.
using ColourGreys = std::array<std::uint8_t, 256>;

// `width` pixels given as indices into a colour table of `colours` entries
// whose grey levels are `greys`; a pixel prints when its grey is at most the
// threshold.
void DitherIndexRow(const std::uint8_t* indices, std::size_t width, const ColourGreys& greys, std::size_t colours,
                    const RowThresholds& thresholds, std::uint8_t mask, std::uint8_t* dots);
// The same for colours the reader has converted.
void DitherRgbRow(std::span<const Rgb> pixels, const RowThresholds& thresholds, std::uint8_t mask, std::uint8_t* dots);

}  // namespace kelvad
