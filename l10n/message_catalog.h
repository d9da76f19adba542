#pragma once
// Display texts by message id: the gettext catalog of the domain "PrinterConfig"
// first, then the built-in English texts.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace kelvad {

inline constexpr const char* kTextDomain = "PrinterConfig";

struct FallbackText {
    std::string_view id;
    std::string_view text;
};

// The 159 built-in English texts, in their stored order.
extern const std::array<FallbackText, 159> FallbackTextTable;

// Texts of this tool's own messages (refusals of out-of-range entries, its own
// dialogs); searched after FallbackTextTable.
std::span<const FallbackText> AddedTextTable();

// Ids that have no built-in text on purpose: the windows that show them pass
// these English texts as the caller's text of LoadText.
std::span<const FallbackText> CallerFallbackTexts();

// The list entries shown through the catalog, by id and English text.
std::span<const FallbackText> ListEntryTextTable();
// What the operator reads for the list entry `text`: its translation, or the
// text itself (numbers, code pages and names of standards stay as they are).
std::string LoadListEntryText(std::string_view text);

// Binds the domain to the folder "Lang" beside the running executable
// (/proc/self/exe), taking the language from the environment as gettext does
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); LANGUAGE counts under the C locale too.
void BindMessageCatalog();
// The same with an explicit catalog base folder (tests, tools).
void BindMessageCatalog(const std::string& baseDirectory);

// The catalog folder that BindMessageCatalog() uses: "<dir of exe>/Lang".
std::string DefaultCatalogDirectory();

// The translation of `id`, else its built-in text, else `current` unchanged
// (the caller's text stays, as with a reused buffer). A translation equal to
// the id counts as missing. Ids compare with case.
std::string LoadText(std::string_view id, std::string current = {});

}  // namespace kelvad
