// The printer IP dialog on its own: what it shows, what OK stores, and that
// every way of cancelling leaves the address alone.

#include "link/ethernet_dlg.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "l10n/message_catalog.h"
#include "tests/support/key_typing_ui.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"

using namespace kelvad;

namespace {

// Finds the dialog's address control by its control id.
IpAddressEdit* AddressControl(QWidget* dialog) {
    return FindControl<IpAddressEdit>(dialog, CEthernettDlg::kIpAddress);
}

QPushButton* Button(QWidget* dialog, int id) {
    return FindControl<QPushButton>(dialog, id);
}

// Shows the dialog as the active window with the focus in the first part, as
// when it opens.
bool OpenForTyping(CEthernettDlg& dialog) {
    // The window must be active before keys are typed, since they go to the focus widget. Returns
    // false if the window never becomes active or the focus is not in the first part, and callers
    // check the result with QVERIFY.
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog)) return false;
    return QApplication::focusWidget() == AddressControl(&dialog)->Field(0);
}

}  // namespace

// Each private slot runs as one Qt Test case. A slot ending in _data supplies the rows that the
// slot of the same name reads with QFETCH.
class EthernetDlgTest : public QObject {
    Q_OBJECT

private slots:
    // catalogs_ is a new, empty folder, so no catalog is found there and the expected texts below
    // are the built-in English ones, such as Exit on the cancel button.
    void initTestCase() { BindMessageCatalog(catalogs_.path().toStdString()); }

    void showsItsTextsAndTheCurrentAddress_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not configured") << "0.0.0.0"
                                        << "0.0.0.0";
        QTest::newRow("configured") << "192.168.1.100"
                                    << "192.168.1.100";
    }
    void showsItsTextsAndTheCurrentAddress() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        std::string address = stored.toStdString();
        QWidget owner;
        // The dialog receives address and writes into it on OK, as the later tests check. Here
        // owner makes the dialog a child window.
        CEthernettDlg dialog(address, &owner);
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QString("Ethernet"));
        QVERIFY(AddressControl(&dialog));
        QCOMPARE(AddressControl(&dialog)->Text(), shown);
        QCOMPARE(AddressControl(&dialog)->accessibleName(), QString("IP:"));
        QCOMPARE(dialog.findChild<QLabel*>()->text(), QString("IP:"));
        QCOMPARE(Button(&dialog, CEthernettDlg::kOkButton)->text(), QString("OK"));
        QCOMPARE(Button(&dialog, CEthernettDlg::kCancelButton)->text(), QString("Exit"));
        // As the default button, OK is what Enter triggers in the tests that confirm with Enter.
        QVERIFY(Button(&dialog, CEthernettDlg::kOkButton)->isDefault());
        // The shot is named after the row, with spaces made hyphens:
        // printer-ip-dialog-not-configured for the first row.
        QVERIFY(test::SaveWindowShot(
            &dialog, QStringLiteral("printer-ip-dialog-%1").arg(QTest::currentDataTag()).replace(' ', '-')));
    }

    void okStoresTheFieldsAsRead_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("stored");
        // Empty parts are stored as 0 and leading zeros are dropped, each part being read as
        // decimal: 010 gives 10 and 09 gives 9.
        QTest::newRow("full address") << QStringList{"192", "168", "1", "100"} << "192.168.1.100";
        QTest::newRow("empty control") << QStringList{"", "", "", ""} << "0.0.0.0";
        QTest::newRow("partly empty") << QStringList{"10", "", "7", ""} << "10.0.7.0";
        QTest::newRow("broadcast") << QStringList{"255", "255", "255", "255"} << "255.255.255.255";
        QTest::newRow("leading zeros") << QStringList{"010", "001", "0", "09"} << "10.1.0.9";
    }
    void okStoresTheFieldsAsRead() {
        QFETCH(QStringList, fields);
        QFETCH(QString, stored);
        std::string address = "172.16.0.1";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        for (int i = 0; i < 4; ++i) {
            // Each part is cleared first because keyClicks adds to what the part already holds.
            AddressControl(&dialog)->Field(i)->clear();
            QTest::keyClicks(AddressControl(&dialog)->Field(i), fields[i]);
        }
        QTest::mouseClick(Button(&dialog, CEthernettDlg::kOkButton), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(address), stored);
    }

    // Typed key by key into whichever part has the focus, then confirmed with
    // Enter: what is stored is what was typed.
    void typedAddressesAreStoredAsTyped_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        // A dot moves to the next part, and so does a part's third digit, so 192168001100 splits
        // into 192, 168, 001 and 100, and 001 is stored as 1. Typed text replaces what a part
        // held, so the start address does not show through.
        QTest::newRow("dots over 0.0.0.0") << "0.0.0.0"
                                           << "192.168.1.100"
                                           << "192.168.1.100";
        QTest::newRow("dots into empty parts") << ""
                                               << "192.168.1.100"
                                               << "192.168.1.100";
        QTest::newRow("short parts") << "0.0.0.0"
                                     << "10.0.0.5"
                                     << "10.0.0.5";
        QTest::newRow("over another address") << "172.16.254.1"
                                              << "10.0.0.5"
                                              << "10.0.0.5";
        QTest::newRow("full parts without dots") << "0.0.0.0"
                                                 << "192168001100"
                                                 << "192.168.1.100";
        QTest::newRow("Right at a part's end") << "0.0.0.0"
                                               << "10{Right}0{Right}0{Right}5"
                                               << "10.0.0.5";
        // After 3. the focus sits in the empty fourth part. The first Backspace only moves back to
        // the end of the third part, the second deletes its 3, and 4 takes its place, leaving the
        // fourth part at 0.
        QTest::newRow("Backspace in an empty part") << ""
                                                    << "1.2.3.{Backspace}{Backspace}4"
                                                    << "1.2.4.0";
        // Left at the start of the empty third part moves to the end of the second, so 7 joins the
        // 2 to make 27.
        QTest::newRow("Left at a part's start") << ""
                                                << "1.2.{Left}7"
                                                << "1.27.0.0";
        // A digit that would take a part above 255 is dropped and not carried on: 300 stops at 30
        // and 256 stops at 25, and the following dot moves on.
        QTest::newRow("no part above 255") << ""
                                           << "300.256.1.2"
                                           << "30.25.1.2";
        // A leading dot in an empty first part does not move on, so the address is not shifted by
        // one part.
        QTest::newRow("a dot in an empty part stays") << ""
                                                      << ".1.2.3.4"
                                                      << "1.2.3.4";
        QTest::newRow("keypad comma as dot") << "0.0.0.0"
                                             << "10{KeypadComma}0{KeypadComma}0{KeypadComma}5"
                                             << "10.0.0.5";
    }
    void typedAddressesAreStoredAsTyped() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        std::string address = start.toStdString();
        CEthernettDlg dialog(address, nullptr);
        QVERIFY(OpenForTyping(dialog));
        QVERIFY(test::TypeKeys(keys));
        // Checks every part's own text before Enter, so the limit is seen in the control itself
        // and not only in the stored address.
        for (int i = 0; i < 4; ++i) QVERIFY(AddressControl(&dialog)->Field(i)->text().toInt() <= 255);
        QVERIFY(test::TypeKeys("{Enter}"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(address), stored);
    }

    void pastingADottedAddressFillsEveryPart_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("part");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("shown");
        // A dotted address fills all four parts from any part, with surrounding spaces and line
        // breaks ignored. A text with three parts, or with a part above 255, changes nothing, and
        // a lone number goes into its own part only.
        QTest::newRow("Ctrl+V in the first part") << "10.20.30.40" << 0 << false << "10.20.30.40";
        QTest::newRow("Ctrl+V in the third part") << " 192.168.1.100\n" << 2 << false << "192.168.1.100";
        QTest::newRow("menu paste over a part") << "10.20.30.40" << 0 << true << "10.20.30.40";
        QTest::newRow("not an address") << "10.20.30" << 1 << false << "172.16.0.1";
        QTest::newRow("a part above 255") << "10.20.300.40" << 0 << true << "172.16.0.1";
        QTest::newRow("one number") << "7" << 3 << false << "172.16.0.7";
    }
    void pastingADottedAddressFillsEveryPart() {
        QFETCH(QString, clipboard);
        QFETCH(int, part);
        QFETCH(bool, byMenu);
        QFETCH(QString, shown);
        std::string address = "172.16.0.1";
        CEthernettDlg dialog(address, nullptr);
        QVERIFY(OpenForTyping(dialog));
        QGuiApplication::clipboard()->setText(clipboard);
        QLineEdit* target = AddressControl(&dialog)->Field(part);
        // Tab focus makes QLineEdit select the part's text, so pasting 7 over the fourth part's 1
        // gives 7, not 17.
        target->setFocus(Qt::TabFocusReason);
        if (byMenu) {
            // selectAll and paste() take the same path as the context menu's Paste rather than the
            // key.
            target->selectAll();
            target->paste();
        } else {
            QVERIFY(test::TypeKeys("{Paste}"));
        }
        QCOMPARE(AddressControl(&dialog)->Text(), shown);
    }

    // Tab and Shift+Tab go from control to control; the parts are reached by
    // the keys above, not by Tab.
    void tabLeavesTheField() {
        std::string address = "0.0.0.0";
        CEthernettDlg dialog(address, nullptr);
        QVERIFY(OpenForTyping(dialog));
        // After 127, Tab takes the focus to OK, not to the second part.
        QVERIFY(test::TypeKeys("127{Tab}"));
        QCOMPARE(QApplication::focusWidget(), Button(&dialog, CEthernettDlg::kOkButton));
        // Backtab from OK comes back to the first part rather than the last.
        QVERIFY(test::TypeKeys("{Backtab}"));
        QCOMPARE(QApplication::focusWidget(), AddressControl(&dialog)->Field(0));
        // Backtab selected 127, so 1 replaces it. After 1.2. the focus is in the third part, and
        // Backtab from there goes to the control before the field, the cancel button, leaving
        // 1.2.0.0.
        QVERIFY(test::TypeKeys("1.2.{Backtab}"));
        QCOMPARE(QApplication::focusWidget(), Button(&dialog, CEthernettDlg::kCancelButton));
        QCOMPARE(AddressControl(&dialog)->Text(), QStringLiteral("1.2.0.0"));
    }

    // A screen reader names each part after the field and finds the label.
    void partsAreNamedAfterTheFieldsLabel() {
        std::string address = "0.0.0.0";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* part = QAccessible::queryAccessibleInterface(AddressControl(&dialog)->Field(i));
            // Parts are numbered from 1 in their names, from IP: part 1 to IP: part 4.
            QCOMPARE(part->text(QAccessible::Name), QStringLiteral("IP: part %1").arg(i + 1));
        }
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(AddressControl(&dialog));
        // Exactly one label relation, so a screen reader finds the IP: label once.
        const auto labels = field->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("IP:"));
    }

    void enterConfirmsLikeOk() {
        std::string address = "0.0.0.0";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        AddressControl(&dialog)->SetText("127.0.0.1");
        QTest::keyClick(AddressControl(&dialog)->Field(3), Qt::Key_Return);
        QCOMPARE(address, std::string("127.0.0.1"));
    }

    void cancellingKeepsTheAddress_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancellingKeepsTheAddress() {
        QFETCH(QString, how);
        std::string address = "192.168.1.100";
        CEthernettDlg dialog(address, nullptr);
        dialog.show();
        AddressControl(&dialog)->SetText("10.0.0.1");
        if (how == "button") QTest::mouseClick(Button(&dialog, CEthernettDlg::kCancelButton), Qt::LeftButton);
        if (how == "escape") QTest::keyClick(AddressControl(&dialog)->Field(0), Qt::Key_Escape);
        if (how == "close") dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(address, std::string("192.168.1.100"));
    }

private:
    // Created with the test object, before initTestCase binds the catalog to it, and removed with
    // it at the end.
    QTemporaryDir catalogs_;
};

// QTEST_MAIN creates the application these widgets need and runs every slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(EthernetDlgTest)
#include "ethernet_dlg_test.moc"
