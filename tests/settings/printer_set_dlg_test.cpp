/*
 * Checks the Set Printer dialog as a whole: its eleven pages in fixed order, each its own class,
 * and only the chosen page shown. Values typed on a page survive tab switches but not a new
 * dialog. The tests also cover the frame colour, the keys Enter, Escape and Space, and the
 * screen-reader names of the buttons. ClickTab reaches tabs as an operator would, scrolling the
 * tab row with its arrow buttons first. Each test builds a PageLink and checks through
 * link.Printer() whether anything was sent.
 */
#include "app/printer_set_dlg.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "tests/support/key_typing_ui.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;

namespace {

QTabWidget* Tabs(const QWidget* dialog) {
    // 1006 is the dialog's tab widget control.
    return FindControl<QTabWidget>(dialog, 1006);
}

// Selects a tab as the operator does: the tab row's arrows bring it into view
// where the screen is too narrow for every tab, then a click on it.
void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    // A tab counts as hidden when its centre lies outside the bar or under a visible scroll arrow,
    // where a click would hit the arrow instead.
    const auto hidden = [bar, index] {
        const QPoint centre = bar->tabRect(index).center();
        if (!bar->rect().contains(centre)) return true;
        for (auto* arrow : bar->findChildren<QToolButton*>()) {
            if (arrow->isVisible() && arrow->geometry().contains(centre)) return true;
        }
        return false;
    };
    // The loop is bounded at twice the tab count, so it ends even if the arrows never bring the
    // tab into view. The check after it then fails.
    for (int step = 0; step < 2 * tabs->count() && hidden(); ++step) {
        // The arrow is chosen from which half of the bar the tab's centre lies in. For a bar 400
        // wide and a centre at -50, that is the left arrow.
        const Qt::ArrowType towards =
            bar->tabRect(index).center().x() < bar->width() / 2 ? Qt::LeftArrow : Qt::RightArrow;
        for (auto* arrow : bar->findChildren<QToolButton*>()) {
            if (arrow->arrowType() == towards) QTest::mouseClick(arrow, Qt::LeftButton);
        }
    }
    // On failure QVERIFY records it and returns from ClickTab, so the final click on the tab is
    // skipped.
    QVERIFY2(!hidden(), "the tab row's arrows bring every tab into view");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// These are the indexes of the pages whose widgets are visible. A correct dialog gives exactly the
// current index.
QList<int> VisiblePages(const QTabWidget* tabs) {
    QList<int> visible;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isVisible()) visible << i;
    }
    return visible;
}

// The frame colour expected near the dialog's edges. Pages must not share it.
const QColor kFrameColour(176, 224, 230);

}  // namespace

class PrinterSetDlgTest : public QObject {
    Q_OBJECT
private slots:

    void elevenTabsInOrderWithTheBasePageFirst() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Printer"));
        QTabWidget* tabs = Tabs(&dialog);
        QVERIFY(tabs);
        const QStringList captions{"Base",           "Ethernet",   "Wifi",   "BlackMark",      "VXM",
                                   "Heart Time",     "2D Barcode", "Serial", "Search Printer", "BIG5",
                                   "Sequence Number"};
        const QStringList classes{"kelvad::CBaseTabDlg",      "kelvad::CNetTabDlg", "kelvad::CWifiTabDlg",
                                  "kelvad::CBlackMarkTabDlg", "kelvad::CVxmTabDlg", "kelvad::CHotTimeDlg",
                                  "kelvad::C2DBARDlg",        "kelvad::CSerialDlg", "kelvad::CUDPSearchTabDlg",
                                  "kelvad::CBig5TabDlg",      "kelvad::COtherDlg"};
        QCOMPARE(tabs->count(), 11);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            // The class name of each page widget is compared, so each page must be its own class,
            // in this order.
            QCOMPARE(QString::fromLatin1(tabs->widget(i)->metaObject()->className()), classes[i]);
            QVERIFY(tabs->isTabEnabled(i));
        }
        QCOMPARE(tabs->currentIndex(), 0);
        // Only page 0 is visible right after opening, even though all eleven are built.
        QCOMPARE(VisiblePages(tabs), QList<int>{0});
        QVERIFY(test::SaveWindowShot(&dialog, QStringLiteral("set_printer_dialog")));
    }

    void exactlyTheSelectedPageIsVisible() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTabWidget* tabs = Tabs(&dialog);
        // The order jumps back and forth, including from the last page to the first. Switching
        // pages alone must never open a connection to the printer.
        for (int i : {1, 2, 10, 7, 8, 0, 9, 3, 4, 5, 6}) {
            ClickTab(tabs, i);
            QCOMPARE(tabs->currentIndex(), i);
            QCOMPARE(VisiblePages(tabs), QList<int>{i});
            QVERIFY(test::SaveWindowShot(&dialog, QStringLiteral("set_printer_tab_%1").arg(i)));
        }
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
    }

    void valuesStayAcrossTabSwitchesButNotAcrossOpenings() {
        test::PageLink link;
        {
            CPrinterSetDlg dialog(link.Sender(), nullptr);
            dialog.show();
            QTabWidget* tabs = Tabs(&dialog);
            ClickTab(tabs, 2);
            auto* ssid = FindControl<QLineEdit>(tabs->widget(2), 1032);
            QTest::keyClicks(ssid, QStringLiteral("Shop"));
            ClickTab(tabs, 10);
            auto* code = FindControl<QLineEdit>(tabs->widget(10), 1161);
            // The code field starts with text, so it is selected first for the typed "9Z" to
            // replace it.
            code->selectAll();
            QTest::keyClicks(code, QStringLiteral("9Z"));
            ClickTab(tabs, 0);
            ClickTab(tabs, 2);
            QCOMPARE(ssid->text(), QStringLiteral("Shop"));
            ClickTab(tabs, 10);
            QCOMPARE(code->text(), QStringLiteral("9Z"));
        }
        CPrinterSetDlg reopened(link.Sender(), nullptr);
        reopened.show();
        QTabWidget* tabs = Tabs(&reopened);
        QCOMPARE(tabs->currentIndex(), 0);
        // A new dialog opens on page 0 with an empty SSID and the code back at 001A, whatever the
        // previous dialog held.
        QCOMPARE(FindControl<QLineEdit>(tabs->widget(2), 1032)->text(), QString());
        QCOMPARE(FindControl<QLineEdit>(tabs->widget(10), 1161)->text(), QStringLiteral("001A"));
    }

    void frameIsTintedAndPagesKeepTheDialogColour() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage frame = dialog.grab().toImage();
        // Pixels just inside the top-left and bottom-right corners must show the frame colour.
        QCOMPARE(QColor(frame.pixel(3, 3)), kFrameColour);
        QCOMPARE(QColor(frame.pixel(frame.width() - 4, frame.height() - 4)), kFrameColour);
        QWidget* page = Tabs(&dialog)->currentWidget();
        // The page's palette and its own corner pixel must both differ from the frame.
        QVERIFY(page->palette().color(QPalette::Window) != kFrameColour);
        const QImage pageImage = page->grab().toImage();
        QVERIFY(QColor(pageImage.pixel(pageImage.width() - 3, pageImage.height() - 3)) != kFrameColour);
    }

    // Enter in a field presses no Set button (the frame has no default
    // button), and Escape closes the dialog; nothing is sent.
    void enterSendsNothingAndEscapeCloses() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTabWidget* tabs = Tabs(&dialog);
        ClickTab(tabs, 1);
        // 1034 is a field on the Ethernet page. Neither Return nor keypad Enter there may trigger
        // a set button.
        auto* mac = FindControl<QLineEdit>(tabs->widget(1), 1034);
        mac->setFocus();
        QTest::keyClick(mac, Qt::Key_Return);
        QTest::keyClick(mac, Qt::Key_Enter);
        ClickTab(tabs, 2);
        auto* ssid = FindControl<QLineEdit>(tabs->widget(2), 1032);
        ssid->setFocus();
        QTest::keyClicks(ssid, QStringLiteral("Shop"));
        QTest::keyClick(ssid, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        QVERIFY(MessageBox::Shown().empty());

        // Escape rejects the dialog and still sends nothing and shows no box.
        QTest::keyClick(ssid, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        QVERIFY(MessageBox::Shown().empty());
    }

    // A focused button takes Enter and keypad Enter as it takes Space, though
    // none of the pages' buttons is a default button.
    void aFocusedButtonTakesEnter_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("Return") << "{Enter}";
        QTest::newRow("keypad Enter") << "{KeypadEnter}";
        QTest::newRow("Space") << "{Space}";
    }
    // 1030 is the Ethernet page's duplex set button. It is focused by Tab reason and pressed by
    // each key in turn.
    void aFocusedButtonTakesEnter() {
        QFETCH(QString, key);
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTabWidget* tabs = Tabs(&dialog);
        ClickTab(tabs, 1);
        FindControl<QPushButton>(tabs->widget(1), 1030)->setFocus(Qt::TabFocusReason);
        QVERIFY(test::TypeKeys(key));
        // Sending runs as a progress job, so the test waits for it before reading what the printer
        // received.
        QVERIFY(test::WaitForProgressJobs());
        // The default duplex entry gives the same bytes as row 0 of the duplex table.
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())), QStringLiteral("1F 70 01 01 01"));
        QCOMPARE(test::LastBox(), QStringLiteral("SUCCESS|Set success"));
        // A successful send shows its box but leaves the dialog open.
        QVERIFY(dialog.isVisible());
    }

    // Every button's name says what it sets: no two buttons of the dialog
    // sound alike to a screen reader.
    void everyButtonIsNamedForWhatItSets() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        // Each accessible name is mapped to the object name of its first button, so a duplicate
        // can report both buttons.
        QHash<QString, QString> owners;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QString name = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
            QVERIFY2(!owners.contains(name),
                     qPrintable(name + " names " + owners.value(name) + " and " + button->objectName()));
            owners.insert(name, button->objectName());
        }
        // Each entry gives a page index, a button id and its exact accessible name, prefixed by
        // what it sets.
        const std::tuple<int, int, QString> named[] = {
            {4, 1062, "VXM parameters: Set"},    {4, 1066, "Device Name: Set"},
            {3, 1042, "BlackMark: Enable"},      {3, 1043, "BlackMark: Disable"},
            {3, 1045, "Black Mark Length: Set"}, {1, 1028, "IP, Sub Mask, GateWay: Set"},
            {1, 1030, "Duplex Mode: Set"},       {5, 1082, "Heart Time: Set"},
        };
        for (const auto& [tab, id, name] : named) {
            auto* button = FindControl<QPushButton>(Tabs(&dialog)->widget(tab), id);
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), name);
        }
    }

    void closeBoxClosesWithoutSending() {
        test::PageLink link;
        CPrinterSetDlg dialog(link.Sender(), nullptr);
        dialog.show();
        // close() must succeed and leave the dialog rejected without any connection to the
        // printer.
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
    }
};

QTEST_MAIN(PrinterSetDlgTest)
#include "printer_set_dlg_test.moc"
