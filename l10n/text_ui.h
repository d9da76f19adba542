#pragma once
// Catalog texts for the windows.

#include <QString>

#include "l10n/message_catalog.h"

namespace kelvad {

// LoadText(id, fallback) as a QString.
inline QString UiText(const char* id, const char* fallback = "") {
    return QString::fromStdString(LoadText(id, fallback));
}

}  // namespace kelvad
