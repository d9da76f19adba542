#include "l10n/message_catalog.h"

#include <libintl.h>

#include <clocale>
#include <cstring>
#include <filesystem>

namespace kelvad {
namespace {

// List entries whose text the built-in table already has under an id.
constexpr std::string_view kListEntryIdsOfFallbackTable[] = {
    "PO_GSTR_ENABLE",    "PO_GSTR_DISABLE",  "PO_GSTR_DUPLEX_AUTO", "PO_GSTR_10M_HALF",
    "PO_GSTR_100M_HALF", "PO_GSTR_10M_FULL", "PO_GSTR_100M_FULL",
};

}  // namespace

std::string DefaultCatalogDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the executable's path the best guess is the working directory.
    if (error) return "Lang";
    return (exe.parent_path() / "Lang").string();
}

void BindMessageCatalog() {
    BindMessageCatalog(DefaultCatalogDirectory());
}

void BindMessageCatalog(const std::string& baseDirectory) {
    std::setlocale(LC_ALL, "");
    // gettext ignores LANGUAGE while the message locale is plain "C" (also when
    // LANG names a locale that is not installed, so setlocale fails). A user
    // who sets LANGUAGE=de still means German, and the program's texts are
    // UTF-8 anyway, so messages use the UTF-8 C locale then.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages && (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    bindtextdomain(kTextDomain, baseDirectory.c_str());
    textdomain(kTextDomain);
    // Translations come back as UTF-8 whatever the locale's own code set, and
    // are passed on as they are: no conversion, no length limit.
    bind_textdomain_codeset(kTextDomain, "UTF-8");
}

static const FallbackText* FindIn(std::span<const FallbackText> table, std::string_view key,
                                  std::string_view FallbackText::*field = &FallbackText::id) {
    for (const auto& entry : table) {
        if (entry.*field == key) return &entry;
    }
    return nullptr;
}

std::string LoadText(std::string_view id, std::string current) {
    // The empty msgid is the catalog's header, never a text to show.
    if (!id.empty()) {
        const std::string key(id);
        const char* translated = dgettext(kTextDomain, key.c_str());
        if (translated && key != translated) return translated;
    }
    if (const auto* entry = FindIn(FallbackTextTable, id)) return std::string(entry->text);
    if (const auto* entry = FindIn(AddedTextTable(), id)) return std::string(entry->text);
    return current;
}

std::string LoadListEntryText(std::string_view text) {
    const FallbackText* entry = FindIn(ListEntryTextTable(), text, &FallbackText::text);
    for (std::string_view id : kListEntryIdsOfFallbackTable) {
        if (entry) break;
        const FallbackText* known = FindIn(FallbackTextTable, id);
        if (known && known->text == text) entry = known;
    }
    return entry ? LoadText(entry->id, std::string(text)) : std::string(text);
}

}  // namespace kelvad
