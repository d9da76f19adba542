#include "download/logo_preview.h"

#include "download/png_writer.h"

namespace kelvad {

PrinterCommand LogoPreviewPng(const LogoImage& logo) {
    return EncodeMonochromePng(logo.widthDots, logo.heightDots,
                               [&](std::uint32_t x, std::uint32_t y) { return logo.Dot(x, y); });
}

}  // namespace kelvad
