/*
 * Drives the C2DBARDlg page through a test PageLink. Controls are found by their numeric ids, and
 * their labels, list entries and accessible name are checked. A picture of the page is saved, then
 * Set is clicked for each list entry. Each click's sent bytes, as hex, and the message boxes shown
 * are compared, with the same index-to-byte mapping as the command builder.
 */
#include "settings/barcode_2d_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"

namespace kelvad {

class Barcode2dDlgTest : public QObject {
    Q_OBJECT
private slots:
    void SendsTheChosenSwitch();
};

void Barcode2dDlgTest::SendsTheChosenSwitch() {
    test::PageLink link;
    C2DBARDlg page(link.Sender(), nullptr);
    QCOMPARE(FindControl<QLabel>(&page, 1140)->text(), QStringLiteral("Set Type:"));
    auto* list = FindControl<QComboBox>(&page, 1083);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemText(0), QStringLiteral("2D Barcode Enable"));
    QCOMPARE(list->itemText(1), QStringLiteral("2D Barcode Disable"));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(list->accessibleName(), QStringLiteral("Set Type:"));
    QCOMPARE(FindControl<QAbstractButton>(&page, 1084)->text(), QStringLiteral("Set"));
    test::SavePagePicture(&page, QStringLiteral("barcode_2d_tab"));

    // Boxes are taken after each click, so each send's success box is compared on its own.
    QCOMPARE(link.Click(&page, 1084), std::string("1F 42 01"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
    list->setCurrentIndex(1);
    QCOMPARE(link.Click(&page, 1084), std::string("1F 42 00"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
}

}  // namespace kelvad

// QTEST_MAIN builds a main that runs the private slots; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(kelvad::Barcode2dDlgTest)
#include "barcode_2d_dlg_test.moc"
