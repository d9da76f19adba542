#pragma once
// A minimal PNG encoder for 1-bit pictures (the logo previews of the command
// line, which has no image library): stored deflate blocks, no compression.

#include <cstdint>
#include <functional>

#include "common/bytes.h"

namespace kelvad {

// A greyscale 1-bit PNG; `black(x, y)` tells which pixels are black.
PrinterCommand EncodeMonochromePng(std::uint32_t width, std::uint32_t height,
                                   const std::function<bool(std::uint32_t, std::uint32_t)>& black);

}  // namespace kelvad
