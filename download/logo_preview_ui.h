#pragma once
// The logo as the printer will print it, as a picture for the windows.

#include <QImage>

#include "download/logo_image.h"

namespace kelvad {

// One pixel per dot over the whole block, black where a dot prints.
QImage LogoPreviewImage(const LogoImage& logo);

}  // namespace kelvad
