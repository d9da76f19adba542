// Qt's own button texts follow the language of the program's catalog.

#include "app/qt_translations_ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "tests/l10n/catalog_environment.h"
#include "tests/support/prerequisite.h"

using namespace kelvad;

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the LANGUAGE value to set, the language CatalogLanguage must report, and the
    // Cancel text expected. The French row expects no catalog language, so Qt's English text
    // remains.
    void messageBoxButtonsFollowTheCatalog_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("catalogLanguage");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << "de"
                                << "de"
                                << "Abbrechen";
        QTest::newRow("Chinese") << "zh_CN"
                                 << "zh_CN" << QString::fromUtf8("取消");
        QTest::newRow("no catalog for the language") << "fr"
                                                     << ""
                                                     << "Cancel";
    }
    void messageBoxButtonsFollowTheCatalog() {
        QFETCH(QString, language);
        QFETCH(QString, catalogLanguage);
        QFETCH(QString, cancel);
        const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // Only qtbase_de.qm is checked, so a machine without Qt's translations skips every row.
        KELVAD_QREQUIRE(QFile::exists(qtTranslations + "/qtbase_de.qm"),
                        "Qt's translations are not installed (Debian's qt6-translations-l10n)");
        const QByteArray variable = language.toUtf8();
        test::LocaleEnvironment environment;
        // LC_ALL is C.UTF-8 and LANGUAGE picks the row's language, with the program's catalogs
        // bound under KELVAD_BIN_DIR/Lang.
        environment.BindUnder({{"LANGUAGE", variable.constData()}, {"LC_ALL", "C.UTF-8"}}, KELVAD_BIN_DIR "/Lang");
        // Bumping gettext's catalog counter makes it drop cached lookups, so the new LANGUAGE
        // takes effect in this process.
        ++_nl_msg_cat_cntr;
        QCOMPARE(QString::fromStdString(CatalogLanguage()), catalogLanguage);

        // InstallQtTranslations must report true exactly when the program found a catalog for the
        // language.
        QCOMPARE(InstallQtTranslations(*QCoreApplication::instance()), !catalogLanguage.isEmpty());
        QMessageBox box(QMessageBox::Critical, "ERROR", "text", QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
        // Every translator under the application is removed and deleted, so the next row starts
        // from untranslated Qt texts.
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_ui_test.moc"
