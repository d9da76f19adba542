/*
 * Drives the heat-time page, a single field with a Set button. The field's text is parsed, checked
 * against the 300 to 800 range and sent through the test link. A refusal raises an error box on
 * the page, sends nothing and leaves the field's text as it was.
 */
#include "settings/hot_time_dlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

class HotTimeDlgTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheFormWithItsDefault();
    void SendsAcceptedTimes();
    void RefusesOtherEntries();
};

void HotTimeDlgTest::ShowsTheFormWithItsDefault() {
    test::PageLink link;
    CHotTimeDlg page(link.Sender(), nullptr);
    QCOMPARE(FindControl<QLabel>(&page, 1139)->text(), QStringLiteral("Heat Time:"));
    QCOMPARE(FindControl<QLineEdit>(&page, 1081)->text(), QStringLiteral("300"));
    QCOMPARE(FindControl<QLineEdit>(&page, 1081)->accessibleName(), QStringLiteral("Heat Time:"));
    QCOMPARE(FindControl<QAbstractButton>(&page, 1082)->text(), QStringLiteral("Set"));
    test::SavePagePicture(&page, QStringLiteral("heat_time_tab"));
}

void HotTimeDlgTest::SendsAcceptedTimes() {
    test::PageLink link;
    CHotTimeDlg page(link.Sender(), nullptr);
    page.show();
    auto* field = FindControl<QLineEdit>(&page, 1081);
    // The starting 300 is accepted as it stands and gives the same bytes as the builder test.
    QCOMPARE(link.Click(&page, 1082), std::string("1F 68 01 2C 01 1F 68 00 2C 01"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
    // Leading zeros are allowed, so 0500 is read as 500.
    field->setText(QStringLiteral("0500"));
    QCOMPARE(link.Click(&page, 1082), std::string("1F 68 01 F4 01 1F 68 00 F4 01"));
    field->setText(QStringLiteral("800"));
    QCOMPARE(link.Click(&page, 1082), std::string("1F 68 01 20 03 1F 68 00 20 03"));
}

void HotTimeDlgTest::RefusesOtherEntries() {
    test::PageLink link;
    CHotTimeDlg page(link.Sender(), nullptr);
    page.show();
    // Parse failures, including trailing units and exponent notation, get the generic message. A
    // value past the 32-bit range gets the too-large message. Only numbers that parse reach the
    // range messages.
    const std::pair<const char*, const char*> entries[] = {
        {"299", "ERROR: You input must be bigger than 300"}, {"0", "ERROR: You input must be bigger than 300"},
        {"801", "ERROR: You input must be less than 800"},   {"", "ERROR: Please input a number"},
        {"500us", "ERROR: Please input a number"},           {"5e2", "ERROR: Please input a number"},
        {"99999999999", "ERROR: The number is too large"},
    };
    auto* field = FindControl<QLineEdit>(&page, 1081);
    for (const auto& [text, box] : entries) {
        field->setText(QString::fromUtf8(text));
        QCOMPARE(link.Click(&page, 1082), std::string());
        QCOMPARE(link.TakeBoxes(), QStringList{QString::fromUtf8(box)});
        // Refusals are owned by the page, and the field keeps the rejected text.
        QCOMPARE(MessageBox::Shown().back().owner, &page);
        QCOMPARE(field->text(), QString::fromUtf8(text));
    }
}

}  // namespace kelvad

QTEST_MAIN(kelvad::HotTimeDlgTest)
#include "hot_time_dlg_test.moc"
