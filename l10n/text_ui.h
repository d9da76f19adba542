#pragma once
// Catalog texts for the windows.

#include <QString>

#include "l10n/message_catalog.h"

namespace kelvad {

// LoadText(id, fallback) as a QString.
inline QString UiText(const char* id, const char* fallback = "") {
    return QString::fromStdString(LoadText(id, fallback));
}

// LoadListEntryText(text) as a QString: a list entry as the operator reads it.
inline QString ListText(const char* text) {
    return QString::fromStdString(LoadListEntryText(text));
}

}  // namespace kelvad
