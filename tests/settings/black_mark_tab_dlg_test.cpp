/*
 * Drives the black-mark page: four distance rows, each with a label, text field and Set button,
 * plus Enable, Disable, Next Black Mark and Next Cut buttons. Each press builds its command and
 * sends it through the test link. A bad entry raises an error box owned by the page and sends
 * nothing. Entries are typed with real key clicks, so the fields receive what an operator would
 * type.
 */
#include "settings/black_mark_tab_dlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

class BlackMarkTabDlgTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheFormWithItsDefaults();
    void EachButtonSendsItsCommand();
    void RefusedEntriesSendNothing();
};

namespace {

// The field is cleared first, so the typed text replaces the default instead of being appended to
// it.
void Type(QWidget* page, int fieldId, const QString& text) {
    auto* field = FindControl<QLineEdit>(page, fieldId);
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace

void BlackMarkTabDlgTest::ShowsTheFormWithItsDefaults() {
    test::PageLink link;
    CBlackMarkTabDlg page(link.Sender(), nullptr);
    struct Row {
        int labelId;
        const char* label;
        int fieldId;
        const char* value;
        int buttonId;
    };
    // Only Length starts at a non-zero distance, 300 mm.
    const Row rows[] = {{1123, "Black Mark Length:", 1078, "300", 1045},
                        {1124, "Black Mark Width:", 1046, "10", 1049},
                        {1125, "Print After Black Mark:", 1047, "0", 1050},
                        {1126, "Cut After Black Mark:", 1048, "0", 1051}};
    for (const auto& r : rows) {
        QCOMPARE(FindControl<QLabel>(&page, r.labelId)->text(), QString::fromUtf8(r.label));
        auto* field = FindControl<QLineEdit>(&page, r.fieldId);
        QCOMPARE(field->text(), QString::fromUtf8(r.value));
        QCOMPARE(field->accessibleName(), QString::fromUtf8(r.label));
        QCOMPARE(FindControl<QAbstractButton>(&page, r.buttonId)->text(), QStringLiteral("Set"));
    }
    const std::pair<int, const char*> buttons[] = {
        {1042, "Enable"}, {1043, "Disable"}, {1052, "Next Black Mark"}, {1053, "Next Cut"}};
    for (const auto& [id, text] : buttons) QCOMPARE(FindControl<QAbstractButton>(&page, id)->text(), QString(text));
    test::SavePagePicture(&page, QStringLiteral("black_mark_tab"));
}

void BlackMarkTabDlgTest::EachButtonSendsItsCommand() {
    test::PageLink link;
    CBlackMarkTabDlg page(link.Sender(), nullptr);
    page.show();
    // Only the pressed row's field counts: the others may hold anything.
    Type(&page, 1046, QStringLiteral("abc"));
    // 5 mm in Cut After becomes 40 dots, sent as 28 00 by the CutAfter press below. Width holds
    // letters, but its Set is not in the list.
    Type(&page, 1048, QStringLiteral("5"));
    struct Press {
        int buttonId;
        const char* hex;
    };
    const Press presses[] = {
        {1042, "1F 1B 1F 80 5A A5 3C 44"},
        {1043, "1F 1B 1F 80 5A A5 3C 66"},
        {1045, "1F 1B 1F 81 5A A5 3C 60 09"},
        {1050, "1D 28 46 04 00 01 00 00 00"},
        {1051, "1D 28 46 04 00 02 00 28 00"},
        {1052, "48 45 4C 4C 4F 20 57 4E 52 4C 44 21 0A 0C"},
        {1053, "1D 56 00"},
    };
    for (const auto& p : presses) {
        QCOMPARE(link.Click(&page, p.buttonId), std::string(p.hex));
        QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
    }
    // Leading zeros are accepted: 007 is 7 mm, or 56 dots, sent as 38 00. 8191 is the largest
    // entry accepted.
    Type(&page, 1046, QStringLiteral("007"));
    QCOMPARE(link.Click(&page, 1049), std::string("1F 1B 1F 82 5A A5 3C 38 00"));
    Type(&page, 1078, QStringLiteral("8191"));
    QCOMPARE(link.Click(&page, 1045), std::string("1F 1B 1F 81 5A A5 3C F8 FF"));
}

void BlackMarkTabDlgTest::RefusedEntriesSendNothing() {
    test::PageLink link;
    CBlackMarkTabDlg page(link.Sender(), nullptr);
    page.show();
    struct Entry {
        int fieldId;
        int buttonId;
        const char* text;
        const char* box;
    };
    // Text that is not a plain unsigned decimal, including -1 and an inner space, gets the generic
    // message before any range check. 2147483647 parses but is past 8191. 2147483648 is beyond the
    // 32-bit int range and gets the too-large message instead.
    const Entry entries[] = {
        {1078, 1045, "", "ERROR: Please input a number"},
        {1078, 1045, "3.5", "ERROR: Please input a number"},
        {1046, 1049, "-1", "ERROR: Please input a number"},
        {1047, 1050, "1 0", "ERROR: Please input a number"},
        {1078, 1045, "8192", "ERROR: Please input a number from 0 to 8191"},
        {1048, 1051, "2147483647", "ERROR: Please input a number from 0 to 8191"},
        {1048, 1051, "2147483648", "ERROR: The number is too large"},
    };
    for (const auto& e : entries) {
        Type(&page, e.fieldId, QString::fromUtf8(e.text));
        QCOMPARE(link.Click(&page, e.buttonId), std::string());
        QCOMPARE(link.TakeBoxes(), QStringList{QString::fromUtf8(e.box)});
        // Errors are owned by the page, and the field keeps what was typed.
        QCOMPARE(MessageBox::Shown().back().owner, &page);
        QCOMPARE(FindControl<QLineEdit>(&page, e.fieldId)->text(), QString::fromUtf8(e.text));
    }
    // None of the refused presses opened a printer connection.
    QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
}

}  // namespace kelvad

QTEST_MAIN(kelvad::BlackMarkTabDlgTest)
#include "black_mark_tab_dlg_test.moc"
