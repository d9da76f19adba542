// The Download dialog's frame: the OK and Cancel commands from the keyboard.

#include <QTest>

#include "download/download_dlg.h"
#include "tests/support/key_typing_ui.h"
#include "tests/support/page_link_ui.h"

using namespace kelvad;

// Each row types one key into the shown, active dialog. The dialog must then close itself, and its
// result must be the row's result.
class DownloadDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Both Return and keypad Enter must accept the dialog; Escape must reject it. The codes are
    // stored as int so QFETCH can compare them with QDialog::result().
    void enterIsOkAndEscapeIsCancel_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Return") << "{Enter}" << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << "{KeypadEnter}" << int(QDialog::Accepted);
        QTest::newRow("Escape") << "{Escape}" << int(QDialog::Rejected);
    }
    void enterIsOkAndEscapeIsCancel() {
        QFETCH(QString, key);
        QFETCH(int, result);
        test::PageLink link;
        CDownloadDlg dialog(link.Sender(), {link.State(), link.MainWindow()}, nullptr);
        dialog.show();
        dialog.activateWindow();
        // Keys typed before the dialog is active would reach another window, so the test fails
        // here rather than later.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(test::TypeKeys(key));
        // The key must close the dialog, not only set a result.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }
};

QTEST_MAIN(DownloadDlgTest)
#include "download_keys_dlg_test.moc"
