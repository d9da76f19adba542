#pragma once
// The glyphs the receipt pictures draw text with: a small font of our own,
// 5 x 7 dots for the printable ASCII characters.

#include <cstdint>

namespace kelvad::sim {

constexpr int kGlyphColumns = 5;
constexpr int kGlyphRows = 7;

// Seven rows from the top, the leftmost dot in bit 4; null for a byte the
// font has no glyph for.
const std::uint8_t* GlyphRows(std::uint8_t character);

}  // namespace kelvad::sim
