/*
 * Drives the printer's base settings page through a test PageLink. The page is built on the link's
 * sender, and its controls are found by numeric id. The tests check the form's texts and starting
 * values and the bytes one Set click sends. They also check that Self Test sends its two bytes
 * after other controls have been changed. Click results are compared as spaced hex text, and the
 * message boxes raised are read back through the link.
 */
#include "settings/base_tab_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

class BaseTabDlgTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheFormWithItsDefaults();
    void SetSendsTheControlsToThePrinter();
    void SelfTestIgnoresTheControls();
};

void BaseTabDlgTest::ShowsTheFormWithItsDefaults() {
    test::PageLink link;
    CBaseTabDlg page(link.Sender(), nullptr);

    // Each label is looked up by id, and the id goes into the failure message. QVERIFY2 then stops
    // the test on a missing control instead of reading text through a null pointer.
    const std::pair<int, const char*> labels[] = {{1109, "Code Page:"}, {1110, "Baud Rate:"}, {1111, "Character:"},
                                                  {1112, "Density:"},   {1113, "CHS/Line:"},  {1114, "Parity:"}};
    for (const auto& [id, text] : labels) {
        auto* label = FindControl<QLabel>(&page, id);
        QVERIFY2(label, qPrintable(QString::number(id)));
        QCOMPARE(label->text(), QString::fromUtf8(text));
    }
    struct List {
        int id;
        int count;
        const char* shown;
        const char* accessibleName;
    };
    // Each list is checked for its entry count and the entry shown at start. Its accessible name
    // must equal the text of the label beside it.
    const List lists[] = {
        {1013, 52, "CHINESE", "Code Page:"}, {1015, 6, "19200", "Baud Rate:"}, {1016, 3, "None", "Parity:"},
        {1014, 3, "Font-A", "Character:"},   {1017, 2, "Normal", "Density:"},  {1018, 2, "48", "CHS/Line:"},
    };
    for (const auto& l : lists) {
        auto* list = FindControl<QComboBox>(&page, l.id);
        QVERIFY2(list, qPrintable(QString::number(l.id)));
        QCOMPARE(list->count(), l.count);
        QCOMPARE(list->currentText(), QString::fromUtf8(l.shown));
        QCOMPARE(list->accessibleName(), QString::fromUtf8(l.accessibleName));
    }
    // These are the last entries of the two longest lists: index 51 of the 52 code pages, and
    // index 5 of the 6 baud rates.
    QCOMPARE(FindControl<QComboBox>(&page, 1013)->itemText(51), QStringLiteral("Armenian"));
    QCOMPARE(FindControl<QComboBox>(&page, 1015)->itemText(5), QStringLiteral("115200"));
    struct Box {
        int id;
        const char* text;
        bool ticked;
    };
    // Three boxes start ticked and two unticked, and the Set test below depends on these starting
    // states when it toggles them.
    const Box boxes[] = {{1019, "Buzzer", true},
                         {1020, "Drawer", true},
                         {1021, "Cutter", true},
                         {1022, "Buzzer After Print", false},
                         {1023, "Auto Reprint The Last Receipt", false}};
    for (const auto& b : boxes) {
        auto* box = FindControl<QCheckBox>(&page, b.id);
        QVERIFY2(box, qPrintable(QString::number(b.id)));
        QCOMPARE(box->text(), QString::fromUtf8(b.text));
        QCOMPARE(box->isChecked(), b.ticked);
    }
    QCOMPARE(FindControl<QAbstractButton>(&page, 1024)->text(), QStringLiteral("Set"));
    QCOMPARE(FindControl<QAbstractButton>(&page, 1025)->text(), QStringLiteral("Self Test"));
    test::SavePagePicture(&page, QStringLiteral("base_tab"));
}

void BaseTabDlgTest::SetSendsTheControlsToThePrinter() {
    test::PageLink link;
    CBaseTabDlg page(link.Sender(), nullptr);
    page.show();

    // With nothing touched, Set sends the defaults as one command string and reports success.
    QCOMPARE(link.Click(&page, 1024), std::string("1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
    // The success box is owned by the link's main window, not by the page.
    QCOMPARE(MessageBox::Shown().back().owner, link.MainWindow());

    FindControl<QComboBox>(&page, 1013)->setCurrentIndex(6);                 // CP437
    FindControl<QComboBox>(&page, 1015)->setCurrentIndex(5);                 // 115200
    FindControl<QComboBox>(&page, 1016)->setCurrentIndex(1);                 // Odd
    FindControl<QComboBox>(&page, 1014)->setCurrentIndex(2);                 // Font-C
    FindControl<QComboBox>(&page, 1017)->setCurrentIndex(1);                 // Dark
    FindControl<QComboBox>(&page, 1018)->setCurrentIndex(1);                 // 40
    // A mouse click toggles a box. The two ticked boxes end up off and the two unticked ones on,
    // while Drawer stays ticked.
    QTest::mouseClick(FindControl<QCheckBox>(&page, 1021), Qt::LeftButton);  // cutter off
    QTest::mouseClick(FindControl<QCheckBox>(&page, 1019), Qt::LeftButton);  // buzzer off
    QTest::mouseClick(FindControl<QCheckBox>(&page, 1023), Qt::LeftButton);  // auto reprint on
    QTest::mouseClick(FindControl<QCheckBox>(&page, 1022), Qt::LeftButton);  // buzzer after print on
    QCOMPARE(link.Click(&page, 1024), std::string("1F 73 05 01 01 00 01 01 00 01 02 1F 72 01 1F 74 01"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
}

void BaseTabDlgTest::SelfTestIgnoresTheControls() {
    test::PageLink link;
    CBaseTabDlg page(link.Sender(), nullptr);
    page.show();
    // The code page and Drawer are changed first, yet Self Test still sends only its own two
    // bytes.
    FindControl<QComboBox>(&page, 1013)->setCurrentIndex(17);
    QTest::mouseClick(FindControl<QCheckBox>(&page, 1020), Qt::LeftButton);
    QCOMPARE(link.Click(&page, 1025), std::string("12 54"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
}

}  // namespace kelvad

QTEST_MAIN(kelvad::BaseTabDlgTest)
#include "base_tab_dlg_test.moc"
