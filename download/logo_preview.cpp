/*
 * Hands the block's column-major dots, past its 4-byte header, to the 1-bit PNG writer.
 */
#include "download/logo_preview.h"

namespace kelvad {

bool WriteLogoPreviewPng(const LogoImage& logo, const PngOutput& out) {
    return WriteMonochromePng(
        logo.widthDots, logo.heightDots,
        ColumnMajorRows(logo.block.data() + kLogoBlockHeaderSize, logo.widthDots, logo.heightDots), out);
}

}  // namespace kelvad
