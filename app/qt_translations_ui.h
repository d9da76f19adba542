#pragma once
// Qt's own texts, such as the standard buttons of the message boxes ("Cancel"),
// in the language that the program's catalog was found in, so a German or
// Chinese window shows no English buttons.

#include <string>

class QCoreApplication;

namespace kelvad {

// The language of the catalog that gettext chose for the program's domain
// (the "Language:" of its header: "de", "zh_CN"); empty when the built-in
// English texts are in use. Call after BindMessageCatalog.
std::string CatalogLanguage();

// Installs Qt's translation for CatalogLanguage() from Qt's translation folder
// (Debian's qt6-translations-l10n); false when there is none to install.
bool InstallQtTranslations(QCoreApplication& application);

}  // namespace kelvad
