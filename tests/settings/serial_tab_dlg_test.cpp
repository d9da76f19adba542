/*
 * Drives the serial settings page on a test::PageLink and checks its four drop-down lists, their
 * labels and their first selections. It then checks that clicking Set (control 1091) sends the
 * command built from the current selections. A printer the link cannot reach must give an error
 * box owned by the main window, and the page must keep its selections. Bytes are read back through
 * link.Printer().WaitForBytes() and compared as hex text.
 */
#include "settings/serial_tab_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using kelvad::test::ClickControl;
using kelvad::test::LastBox;

class SerialTabTest : public QObject {
    Q_OBJECT
private slots:

    void showsTheFormWithItsDefaults() {
        test::PageLink link;
        CSerialDlg page(link.Sender(), nullptr);
        page.show();
        // Each entry ties a combo box id to its items, its selected index and the accessible name
        // it must carry, which is the text of its visible label.
        struct List {
            int id;
            QStringList texts;
            int selected;
            const char* label;
        };
        const List lists[] = {{1086, {"7 bits", "8 bits"}, 1, "Number of data bits:"},
                              {1087, {"None", "Odd", "Even"}, 0, "Parity:"},
                              {1088, {"1 bit", "2 bits"}, 0, "Stop bits:"},
                              {1089, {"None", "XON/XOFF", "Hardware"}, 1, "Hand shake:"}};
        for (const List& list : lists) {
            auto* combo = FindControl<QComboBox>(&page, list.id);
            QCOMPARE(combo->count(), list.texts.size());
            for (int i = 0; i < list.texts.size(); ++i) QCOMPARE(combo->itemText(i), list.texts[i]);
            // The first selections 1, 0, 0, 1 give the same bytes as default SerialInterfaceValues
            // in the command test, so an untouched Set sends 1F 62 53 03 00 00 01.
            QCOMPARE(combo->currentIndex(), list.selected);
            QCOMPARE(combo->accessibleName(), QString::fromLatin1(list.label));
        }
        QCOMPARE(FindControl<QLabel>(&page, 1142)->text(), QStringLiteral("Number of data bits:"));
        QCOMPARE(FindControl<QLabel>(&page, 1143)->text(), QStringLiteral("Parity:"));
        QCOMPARE(FindControl<QLabel>(&page, 1144)->text(), QStringLiteral("Stop bits:"));
        QCOMPARE(FindControl<QLabel>(&page, 1145)->text(), QStringLiteral("Hand shake:"));
        QCOMPARE(FindControl<QPushButton>(&page, 1091)->text(), QStringLiteral("Set"));
        QVERIFY(test::SavePagePicture(&page, QStringLiteral("serial_tab")));
    }

    void setWithDefaults() {
        test::PageLink link;
        CSerialDlg page(link.Sender(), nullptr);
        QVERIFY(ClickControl(&page, 1091));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())), QStringLiteral("1F 62 53 03 00 00 01"));
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    void setWithChangedLists() {
        test::PageLink link;
        CSerialDlg page(link.Sender(), nullptr);
        // Every list moves off its first selection, and the expected bytes are those of the {0, 2,
        // 1, 2} row in the command table.
        FindControl<QComboBox>(&page, 1086)->setCurrentIndex(0);
        FindControl<QComboBox>(&page, 1087)->setCurrentIndex(2);
        FindControl<QComboBox>(&page, 1088)->setCurrentIndex(1);
        FindControl<QComboBox>(&page, 1089)->setCurrentIndex(2);
        QVERIFY(ClickControl(&page, 1091));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())), QStringLiteral("1F 62 53 02 02 01 02"));
    }

    // The page refuses nothing; a failing link reports itself and the page stays as it was.
    void unreachablePrinterIsReportedByTheLink() {
        test::PageLink link;
        link.State().tcp.port = 1;  // nothing listens there on loopback
        CSerialDlg page(link.Sender(), nullptr);
        // A selection is changed first so the last check can show that the failed send does not
        // reset the page.
        FindControl<QComboBox>(&page, 1087)->setCurrentIndex(1);
        QVERIFY(ClickControl(&page, 1091));
        QVERIFY(!MessageBox::Shown().empty());
        QCOMPARE(MessageBox::Shown().back().caption, QStringLiteral("ERROR"));
        // The owner is the link's main window rather than the page, unlike the sequence page's
        // input refusals.
        QCOMPARE(MessageBox::Shown().back().owner, link.MainWindow());
        QCOMPARE(FindControl<QComboBox>(&page, 1087)->currentIndex(), 1);
    }
};

QTEST_MAIN(SerialTabTest)
#include "serial_tab_dlg_test.moc"
