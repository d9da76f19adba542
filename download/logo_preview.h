#pragma once
// The logo as the printer will print it: its dots, one pixel each, over the
// whole block (the image raised to multiples of 8 dots).

#include "common/png_writer.h"
#include "download/logo_image.h"

namespace kelvad {

// Writes a 1-bit PNG of the block, black where a dot prints, to `out` as it
// is compressed. False when it could not be written whole.
bool WriteLogoPreviewPng(const LogoImage& logo, const PngOutput& out);

}  // namespace kelvad
