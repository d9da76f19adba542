// The Set Printer dialog driven by keyboard alone: radio buttons chosen by the
// arrows, pages changed by Ctrl+Tab from any control, the sequence code field
// and the MAC fields typed as an operator types them.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "app/printer_set_dlg.h"
#include "discovery/param_set_dlg.h"
#include "settings/net_tab_dlg.h"
#include "settings/wifi_tab_dlg.h"
#include "tests/support/key_typing_ui.h"
#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

namespace {

// This is the widget holding keyboard focus, so it is only meaningful once the dialog's window is
// active.
QWidget* Focus() {
    return QApplication::focusWidget();
}

// Each key goes to whatever holds the focus now, so a press lands wherever the previous press
// moved the focus.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(), Qt::Key(key), modifiers);
}

}  // namespace

// Qt Test calls init before and cleanup after every test slot, so each test runs with message
// boxes recorded.
class PageKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    // Radio buttons 1034 to 1036 form one group. Down and Up both move the focus and check the
    // button they reach, leaving only one checked.
    void arrowKeysChooseTheWifiSecurity() {
        test::PageLink link;
        CWifiTabDlg page(link.Sender(), nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* open = FindControl<QRadioButton>(&page, 1034);
        auto* wpa = FindControl<QRadioButton>(&page, 1035);
        auto* wep = FindControl<QRadioButton>(&page, 1036);
        open->setFocus(Qt::TabFocusReason);
        // Arriving by Tab must not check the first button. Only the arrow keys choose.
        QVERIFY(!open->isChecked());  // reaching the group chooses nothing

        Press(Qt::Key_Down);
        QCOMPARE(Focus(), static_cast<QWidget*>(wpa));
        QVERIFY(wpa->isChecked());
        Press(Qt::Key_Down);
        QVERIFY(wep->isChecked() && !wpa->isChecked());
        Press(Qt::Key_Up);
        QVERIFY(wpa->isChecked() && !wep->isChecked());

        FindControl<QLineEdit>(&page, 1032)->setText(QStringLiteral("Shop"));
        FindControl<QLineEdit>(&page, 1041)->setText(QStringLiteral("k1"));
        // Clicking 1037 sends the page's command built from the chosen security, the SSID and the
        // key. The result is compared as hex text.
        QCOMPARE(link.Click(&page, 1037), std::string("1F 77 04 53 68 6F 70 02 01 02 6B 31 00"));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab must change the page even when the focused control would
    // otherwise use the key, and they wrap around the eleven pages at both ends.
    void ctrlTabChangesPagesFromAnyControl() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTabWidget* tabs = dialog.Tabs();
        // A list keeps letters for its own search; Ctrl+Tab still changes the page.
        auto* codePage = FindControl<QComboBox>(tabs->widget(0), 1013);
        codePage->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 1);
        // The list's selection stays at 0, which shows the key was not taken by the list itself.
        QCOMPARE(codePage->currentIndex(), 0);
        // The focus moves into the newly shown page rather than staying on a hidden control.
        QVERIFY(tabs->widget(1)->isAncestorOf(Focus()));
        Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), 0);

        auto* baudRate = FindControl<QComboBox>(tabs->widget(4), 1054);  // VXM
        tabs->setCurrentIndex(4);
        baudRate->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 5);

        // Backwards from the first page is the last one, where the code field
        // takes the focus with its text selected: typing replaces it.
        tabs->setCurrentIndex(0);
        codePage->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        // Going backwards from page 0 wraps to page 10, the last of the eleven.
        QCOMPARE(tabs->currentIndex(), 10);
        auto* code = FindControl<QLineEdit>(tabs->widget(10), 1161);
        QCOMPARE(Focus(), static_cast<QWidget*>(code));
        // 001A is the code field's starting text, selected whole when the page is reached this
        // way.
        QCOMPARE(code->selectedText(), QStringLiteral("001A"));
        Press(Qt::Key_Tab, Qt::ControlModifier);
        // Forwards from the last page wraps back to page 0.
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // The printer gets four characters; the field takes no more.
    void sequenceCodeTakesWhatIsSent() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTabWidget* tabs = dialog.Tabs();
        // Ctrl+Tab from a list on page 9 reaches page 10 and gives the code field the focus with
        // its text selected.
        tabs->setCurrentIndex(9);
        FindControl<QComboBox>(tabs->widget(9), 1107)->setFocus(Qt::TabFocusReason);
        Press(Qt::Key_Tab, Qt::ControlModifier);
        // The five keys replace the selected text, but only four characters fit, so the final 7 is
        // dropped.
        QVERIFY(test::TypeKeys(QStringLiteral("001A7")));
        auto* code = FindControl<QLineEdit>(tabs->widget(10), 1161);
        QCOMPARE(code->text(), QStringLiteral("001A"));
        // 1160 is the page's set button. The four characters kept are all that is sent.
        QCOMPARE(link.Click(tabs->widget(10), 1160), std::string("1F 77 30 30 31 41 00 01"));
    }

    // Each row gives keys typed from the first MAC field and the hex expected from the set button.
    // In "1 2.300", the blank is ignored so the first field is 12 (0C). In the second field, 30
    // (1E) stays because a third 0 would make 300. The dot then moves on, so 4 lands in the third
    // field.
    void macFieldsTypeLikeAddressParts_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("sent");
        QTest::newRow("dots move on") << "0.26.255.1.2.3"
                                      << "1F 6D 00 1A FF 01 02 03";
        QTest::newRow("a third digit moves on, its dot does not again") << "100.200.255.1.2.3"
                                                                        << "1F 6D 64 C8 FF 01 02 03";
        QTest::newRow("no blanks, no number above 255") << "1 2.300.4.5.6.7"
                                                        << "1F 6D 0C 1E 04 05 06 07";
        // After "1." moves to the second field, the three Backspaces leave the first field empty
        // and focused again, so 9 is typed into it.
        QTest::newRow("Backspace at the start goes back") << "1.{Backspace}{Backspace}{Backspace}9.8.7.6.5.4"
                                                          << "1F 6D 09 08 07 06 05 04";
    }
    void macFieldsTypeLikeAddressParts() {
        QFETCH(QString, keys);
        QFETCH(QString, sent);
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // 1031 is the first of the six MAC fields. Typing starts there.
        FindControl<QLineEdit>(&page, 1031)->setFocus(Qt::TabFocusReason);
        QVERIFY(test::TypeKeys(keys));
        QCOMPARE(QString::fromStdString(link.Click(&page, 1029)), sent);
        // No box whose recorded text contains ERROR may appear, so every row must parse as a valid
        // address.
        QVERIFY(link.TakeBoxes().filter(QStringLiteral("ERROR")).isEmpty());
    }

    void aWholeMacPastedIntoOneFieldFillsThemAll() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* first = FindControl<QLineEdit>(&page, 1031);
        first->setFocus(Qt::TabFocusReason);
        // The clipboard holds a whole address with dashes between the bytes, not dots.
        QApplication::clipboard()->setText(QStringLiteral("0-26-255-1-2-3"));
        QVERIFY(test::TypeKeys(QStringLiteral("{Paste}")));
        // After the paste the focus ends on field 1038, and all six bytes are sent by 1029.
        QCOMPARE(Focus(), static_cast<QWidget*>(FindControl<QLineEdit>(&page, 1038)));
        QCOMPARE(link.Click(&page, 1029), std::string("1F 6D 00 1A FF 01 02 03"));
    }

    void printerInfoMacFieldsTypeTheSameWay() {
        DiscoveredPrinter printer;
        // This is the discovery dialog, built from a default printer and default TCP settings. Its
        // MAC fields are 1100 to 1105 and must split typed dots the same way.
        CParamSetDlg dialog(printer, TcpSettings{}, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* first = FindControl<QLineEdit>(&dialog, 1100);
        first->setFocus(Qt::TabFocusReason);
        first->selectAll();  // the dialog may have given it the focus already
        QVERIFY(test::TypeKeys(QStringLiteral("0.26.255.1.2.3")));
        QStringList bytes;
        // The six fields are read back in id order, so a dot that failed to move on would show as
        // a wrong or empty entry.
        for (int id = 1100; id <= 1105; ++id) bytes << FindControl<QLineEdit>(&dialog, id)->text();
        QCOMPARE(bytes, QStringList({"0", "26", "255", "1", "2", "3"}));
    }
};

QTEST_MAIN(PageKeysTest)
#include "page_keys_dlg_test.moc"
