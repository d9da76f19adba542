/*
 * Drives the CVxmTabDlg page through a test::PageLink, which supplies the sender the page writes
 * to and reports what was sent and which boxes came up. The tests find controls by numeric id with
 * FindControl, fill them, and click a Set button. Click returns the bytes sent as hex, or an empty
 * string when nothing was sent. TakeBoxes lists the shown boxes as "KIND: text", and the loops
 * rely on each call returning only the new ones. The tests cover labels, lists and defaults, the
 * parameter packet, the order in which numeric fields are checked, and the two name packets and
 * their refusals.
 */
#include "settings/vxm_tab_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

// QTEST_MAIN runs each private slot as its own test function, and each slot makes a fresh link and
// page.
class VxmTabDlgTest : public QObject {
    Q_OBJECT
private slots:
    void ShowsTheFormWithItsDefaults();
    void ParameterSetSendsThePacket();
    void ParameterSetChecksFieldsInPageOrder();
    void NameSetsSendTheTextsAsUtf8();
    void NameSetsRefuseEmptyFieldsAndZeroBytes();
};

namespace {

// Replaces a line edit's text by id through setText. The text is not typed key by key, and
// QLineEdit applies no validator to text set this way.
void SetField(QWidget* page, int id, const QString& text) {
    FindControl<QLineEdit>(page, id)->setText(text);
}

}  // namespace

void VxmTabDlgTest::ShowsTheFormWithItsDefaults() {
    test::PageLink link;
    CVxmTabDlg page(link.Sender(), nullptr);
    // Each label id is first checked to exist, with the id in the failure message, before its text
    // is compared.
    const std::pair<int, const char*> labels[] = {
        {1127, "Baud Rate:"}, {1128, "Code Page:"},  {1129, "Density:"},  {1130, "Font:"},     {1131, "CHS/Line:"},
        {1132, "Idle Time:"}, {1150, "Off Time:"},   {1133, "Max Feed:"}, {1134, "Page Len:"}, {1135, "Device Name:"},
        {1136, "Pin:"},       {1137, "Model Name:"}, {1138, "Serial:"}};
    for (const auto& [id, text] : labels) {
        auto* label = FindControl<QLabel>(&page, id);
        QVERIFY2(label, qPrintable(QString::number(id)));
        QCOMPARE(label->text(), QString::fromUtf8(text));
    }
    struct List {
        int id;
        QStringList entries;
        int selected;
    };
    // Each row gives a list's entries in order and its starting index. The line-end list is the
    // only one here that does not start at its first entry.
    const List lists[] = {
        {1054, {"9600", "19200", "38400", "57600", "115200"}, 0},
        {1056, {"Low", "Normal", "Dark"}, 0},
        {1057, {"A-12*24", "B-9*24", "C-9*17", "D-8*16", "E-16*18"}, 0},
        {1059, {"LF(0x0A)", "CR(0x0D)"}, 1},
    };
    for (const auto& l : lists) {
        auto* list = FindControl<QComboBox>(&page, l.id);
        QVERIFY2(list, qPrintable(QString::number(l.id)));
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        QCOMPARE(entries, l.entries);
        QCOMPARE(list->currentIndex(), l.selected);
    }
    // The code-page list is checked only by size and starting text. With 52 rows, its indexes run
    // from 0 to 51.
    QCOMPARE(FindControl<QComboBox>(&page, 1055)->count(), 52);
    QCOMPARE(FindControl<QComboBox>(&page, 1055)->currentText(), QStringLiteral("UNICODE"));
    // The line-end list carries label 1131's text as its accessible name.
    QCOMPARE(FindControl<QComboBox>(&page, 1059)->accessibleName(), QStringLiteral("CHS/Line:"));
    // Two numeric fields start at 0 and two at 200, while all four name fields start empty.
    const std::pair<int, const char*> fields[] = {{1060, "0"}, {1061, "0"}, {1045, "200"}, {1047, "200"},
                                                  {1063, ""},  {1064, ""},  {1049, ""},    {1052, ""}};
    for (const auto& [id, text] : fields) QCOMPARE(FindControl<QLineEdit>(&page, id)->text(), QString(text));
    for (int id : {1062, 1066, 1067}) QCOMPARE(FindControl<QAbstractButton>(&page, id)->text(), QStringLiteral("Set"));
    test::SavePagePicture(&page, QStringLiteral("vxm_tab"));
}

void VxmTabDlgTest::ParameterSetSendsThePacket() {
    test::PageLink link;
    CVxmTabDlg page(link.Sender(), nullptr);
    page.show();
    // With nothing changed, the page sends the same bytes that BuildVxmParameterCommand gives for
    // default VxmParameters, and it shows one success box.
    QCOMPARE(link.Click(&page, 1062),
             std::string("03 FF 60 00 00 00 00 00 10 00 8C 5E 00 00 25 80 FA 00 00 01 00 00 00 00 C8 00 C8 00"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});

    // Every list and three numeric fields change at once. Only the packet of the second click is
    // compared; its box is not taken.
    FindControl<QComboBox>(&page, 1054)->setCurrentIndex(4);  // 115200
    FindControl<QComboBox>(&page, 1055)->setCurrentIndex(6);  // CP437
    FindControl<QComboBox>(&page, 1056)->setCurrentIndex(2);  // Dark
    FindControl<QComboBox>(&page, 1057)->setCurrentIndex(3);  // D-8*16
    FindControl<QComboBox>(&page, 1059)->setCurrentIndex(0);  // LF
    SetField(&page, 1060, QStringLiteral("30"));
    SetField(&page, 1061, QStringLiteral("65535"));
    SetField(&page, 1047, QStringLiteral("50"));
    QCOMPARE(link.Click(&page, 1062),
             std::string("03 FF 60 00 00 00 00 00 10 00 8C 26 00 01 C2 00 00 02 03 00 1E 00 FF FF C8 00 32 00"));
}

void VxmTabDlgTest::ParameterSetChecksFieldsInPageOrder() {
    test::PageLink link;
    CVxmTabDlg page(link.Sender(), nullptr);
    page.show();
    struct Case {
        const char* idle;
        const char* off;
        const char* feed;
        const char* length;
        const char* box;
    };
    // Earlier fields in each row are valid or invalid so as to show which field is reported first:
    // idle, off, max feed, then page length. Row two reports the range error for idle, not "x" in
    // off. Row three reports off before the out-of-range max feed. "-5" counts as not a number,
    // not as out of range, and "3000000000" has its own message.
    const Case cases[] = {
        {"", "0", "200", "200", "ERROR: Please input a number"},
        {"70000", "x", "200", "200", "ERROR: Please input a number from 0 to 65535"},
        {"0", "x", "99999", "200", "ERROR: Please input a number"},
        {"0", "0", "65536", "", "ERROR: Please input a number from 0 to 65535"},
        {"0", "0", "200", "-5", "ERROR: Please input a number"},
        {"0", "0", "200", "3000000000", "ERROR: The number is too large"},
    };
    for (const auto& c : cases) {
        SetField(&page, 1060, QString::fromUtf8(c.idle));
        SetField(&page, 1061, QString::fromUtf8(c.off));
        SetField(&page, 1045, QString::fromUtf8(c.feed));
        SetField(&page, 1047, QString::fromUtf8(c.length));
        // An empty string means no packet left the page.
        QCOMPARE(link.Click(&page, 1062), std::string());
        QCOMPARE(link.TakeBoxes(), QStringList{QString::fromUtf8(c.box)});
        // The error box must have the page as its owner.
        QCOMPARE(MessageBox::Shown().back().owner, &page);
    }
    // None of the refused clicks opened a connection, so the checks run before anything is sent.
    QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
}

void VxmTabDlgTest::NameSetsSendTheTextsAsUtf8() {
    test::PageLink link;
    CVxmTabDlg page(link.Sender(), nullptr);
    page.show();
    SetField(&page, 1063, QStringLiteral("AB"));
    SetField(&page, 1064, QStringLiteral("1234"));
    QCOMPARE(link.Click(&page, 1066), std::string("1F 53 01 41 42 00 31 32 33 34 00"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
    // The ü reaches the packet as the two bytes C3 BC, so the page encodes the field text as
    // UTF-8.
    SetField(&page, 1049, QString::fromUtf8("K\u00FC 1"));
    SetField(&page, 1052, QStringLiteral("S9"));
    QCOMPARE(link.Click(&page, 1067), std::string("1F 53 02 4B C3 BC 20 31 00 53 39 00"));
    QCOMPARE(link.TakeBoxes(), QStringList{"SUCCESS: Set success"});
}

void VxmTabDlgTest::NameSetsRefuseEmptyFieldsAndZeroBytes() {
    test::PageLink link;
    CVxmTabDlg page(link.Sender(), nullptr);
    page.show();
    struct Case {
        int firstId;
        const char* first;
        int secondId;
        const char* second;
        int buttonId;
        const char* box;
    };
    // All rows run on one page and each row sets both fields of one pair. An empty first field is
    // reported before the second, and the model pair is checked apart from the device fields left
    // by earlier rows.
    const Case cases[] = {
        {1063, "", 1064, "1234", 1066, "ERROR: Please input device name"},
        {1063, "AB", 1064, "", 1066, "ERROR: Please input pin"},
        {1049, "", 1052, "", 1067, "ERROR: Please input model name"},
        {1049, "M", 1052, "", 1067, "ERROR: Please input serial"},
    };
    for (const auto& c : cases) {
        SetField(&page, c.firstId, QString::fromUtf8(c.first));
        SetField(&page, c.secondId, QString::fromUtf8(c.second));
        QCOMPARE(link.Click(&page, c.buttonId), std::string());
        QCOMPARE(link.TakeBoxes(), QStringList{QString::fromUtf8(c.box)});
    }
    // A pasted zero character would end the PIN early on the printer.
    SetField(&page, 1063, QStringLiteral("AB"));
    // QChar(0) puts a real zero character inside the QString. The characters after it are what
    // would otherwise reach the printer outside the PIN.
    SetField(&page, 1064, QStringLiteral("12") + QChar(0) + QStringLiteral("\x1B@"));
    QCOMPARE(link.Click(&page, 1066), std::string());
    QCOMPARE(link.TakeBoxes(), QStringList{"ERROR: The text must not contain a zero byte"});
    // Neither the empty-field rows nor the zero-byte case opened a connection.
    QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
}

}  // namespace kelvad

// QTEST_MAIN creates the application object the widgets need and runs the slots. The .moc include
// adds the meta-object code for the Q_OBJECT class defined in this .cpp file.
QTEST_MAIN(kelvad::VxmTabDlgTest)
#include "vxm_tab_dlg_test.moc"
