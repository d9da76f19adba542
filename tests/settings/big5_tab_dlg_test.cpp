/*
 * Checks the emulation page, where each of six list rows has its own Set button that sends one
 * command for that row's current entry. The tests walk a row table for labels, entries, starting
 * selections and accessible names. They then press Set buttons and read back, in hex, the bytes of
 * each printer connection, one connection per press.
 */
#include "settings/big5_tab_dlg.h"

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

class Big5TabTest : public QObject {
    Q_OBJECT
private slots:

    void showsTheFormWithItsDefaults() {
        test::PageLink link;
        CBig5TabDlg page(link.Sender(), nullptr);
        page.show();
        struct Row {
            int labelId;
            const char* label;
            int listId;
            QStringList texts;
            int selected;
            int setId;
        };
        // The label, list and Set ids run side by side in each row. Only the Speed list starts on
        // its second entry, 160mm/s.
        const Row rows[] = {
            {1151, "Emualtion Mode:", 1107, {"EPSON ESC/POS", "STAR(Line/T)"}, 0, 1102},
            {1152, "Language:", 1108, {"Chinese GB18030", "Taiwanese Big5"}, 0, 1103},
            {1153, "Speed:", 1109, {"120mm/s", "160mm/s", "200mm/s", "250mm/s"}, 1, 1104},
            {1154, "Barcode Wide:", 1110, {"1:3 (New)", "1:2 (Old)"}, 0, 1105},
            {1155, "Paper Width:", 1111, {"80mm", "58mm"}, 0, 1106},
            {1156, "Auto Reprint Mode:", 1113, {"ON", "OFF"}, 0, 1112},
        };
        for (const Row& row : rows) {
            QCOMPARE(FindControl<QLabel>(&page, row.labelId)->text(), QString::fromLatin1(row.label));
            auto* combo = FindControl<QComboBox>(&page, row.listId);
            QCOMPARE(combo->count(), row.texts.size());
            for (int i = 0; i < row.texts.size(); ++i) QCOMPARE(combo->itemText(i), row.texts[i]);
            QCOMPARE(combo->currentIndex(), row.selected);
            QCOMPARE(combo->accessibleName(), QString::fromLatin1(row.label));
            QCOMPARE(FindControl<QPushButton>(&page, row.setId)->text(), QStringLiteral("Set"));
        }
        QVERIFY(test::SavePagePicture(&page, QStringLiteral("emulation_tab")));
    }

    // The page is never shown, so Set must work straight after construction and send the starting
    // Speed entry, byte 77.
    void speedSetRightAfterOpening() {
        test::PageLink link;
        CBig5TabDlg page(link.Sender(), nullptr);
        QVERIFY(ClickControl(&page, 1104));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())),
                 QStringLiteral("1F 1B 1F 96 53 50 5A A5 02 03 77 0D"));
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    // Each Set sends its own row only, whatever the other lists show.
    void eachRowSendsItsOwnCommand() {
        test::PageLink link;
        CBig5TabDlg page(link.Sender(), nullptr);
        // Every list is moved off its starting entry, with Speed moved to its last, before any
        // press.
        for (int id : {1107, 1108, 1110, 1111, 1113}) FindControl<QComboBox>(&page, id)->setCurrentIndex(1);
        FindControl<QComboBox>(&page, 1109)->setCurrentIndex(3);
        const std::pair<int, const char*> presses[] = {
            {1103, "1F 1B 1F EE 4C 5A A5 33 0A"},       {1105, "1F 1B 1F A0 42 57 5A A5 04 05 88"},
            {1112, "1F 1B 1F F4 41 52 A5 33"},          {1102, "1F 1B 1F DC 45 4D 55 5A A5 01 33"},
            {1106, "1F 1B 1F A4 53 50 5A A5 02 03 33"}, {1104, "1F 1B 1F 96 53 50 5A A5 02 03 55 0D"},
        };
        // The presses come in a different order from the rows. The returned blocks are compared
        // index by index with the presses, so each press must open its own connection and arrive
        // in press order.
        for (const auto& press : presses) QVERIFY(ClickControl(&page, press.first));
        const auto sent = link.Printer().WaitForConnections(std::size(presses));
        QCOMPARE(sent.size(), std::size(presses));
        for (std::size_t i = 0; i < sent.size(); ++i) {
            QCOMPARE(QString::fromStdString(ToHex(sent[i])), QString::fromLatin1(presses[i].second));
        }
        // There is one message box per press, and none for the rows not pressed.
        QCOMPARE(MessageBox::Shown().size(), std::size(presses));
    }
};

QTEST_MAIN(Big5TabTest)
#include "big5_tab_dlg_test.moc"
