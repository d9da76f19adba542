#pragma once
// The logo as the printer will print it: its dots, one pixel each, over the
// whole block (the image raised to multiples of 8 dots).

#include "common/bytes.h"
#include "download/logo_image.h"

namespace kelvad {

// A 1-bit PNG of the block, black where a dot prints.
PrinterCommand LogoPreviewPng(const LogoImage& logo);

}  // namespace kelvad
