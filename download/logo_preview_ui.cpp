/*
 * Draws the logo block as a mono QImage, one pixel per dot, black where a dot prints.
 */
#include "download/logo_preview_ui.h"

namespace kelvad {

QImage LogoPreviewImage(const LogoImage& logo) {
    QImage image(static_cast<int>(logo.widthDots), static_cast<int>(logo.heightDots), QImage::Format_Mono);
    if (image.isNull()) return image;
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Index 0 is white, so every pixel starts blank; each printed dot then sets its bit, with the
    // leftmost pixel in the high bit.
    image.fill(0);
    for (std::uint32_t y = 0; y < logo.heightDots; ++y) {
        uchar* line = image.scanLine(static_cast<int>(y));
        for (std::uint32_t x = 0; x < logo.widthDots; ++x) {
            if (logo.Dot(x, y)) line[x / 8] |= static_cast<uchar>(0x80u >> (x % 8));
        }
    }
    return image;
}

}  // namespace kelvad
