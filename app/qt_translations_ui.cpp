#include "app/qt_translations_ui.h"

#include <libintl.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string_view>

#include "l10n/message_catalog.h"

namespace kelvad {

std::string CatalogLanguage() {
    // The empty message id yields the header of the catalog gettext found, or
    // itself when none was found.
    const std::string_view header = dgettext(kTextDomain, "");
    constexpr std::string_view kField = "Language:";
    std::size_t start = header.find(kField);
    if (start == std::string_view::npos || (start > 0 && header[start - 1] != '\n')) return {};
    start = header.find_first_not_of(' ', start + kField.size());
    if (start == std::string_view::npos) return {};
    const std::size_t end = header.find('\n', start);
    return std::string(header.substr(start, end == std::string_view::npos ? end : end - start));
}

bool InstallQtTranslations(QCoreApplication& application) {
    const std::string language = CatalogLanguage();
    if (language.empty()) return false;
    auto* translator = new QTranslator(&application);
    // "qtbase_de_AT" falls back to "qtbase_de" on its own.
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace kelvad
