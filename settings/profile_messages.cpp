/*
 * Gives a profile refusal a detail naming its line, from a catalog text with %1 for the line
 * number and %2 for the key or section.
 */
#include "settings/profile_messages.h"

#include <string>

#include "l10n/message_catalog.h"

namespace kelvad {

namespace {

void Fill(std::string& text, std::string_view placeholder, std::string_view value) {
    // Replaces only the first occurrence; without one the text stays as loaded.
    if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace

Notice AtProfileLine(Notice refusal, int line, std::string_view what) {
    std::string detail = LoadText(what.empty() ? "PO_GSTR_PROFILE_LINE" : "PO_GSTR_PROFILE_LINE_FIELD");
    Fill(detail, "%1", std::to_string(line));
    Fill(detail, "%2", what);
    refusal.detail = std::move(detail);
    return refusal;
}

}  // namespace kelvad
