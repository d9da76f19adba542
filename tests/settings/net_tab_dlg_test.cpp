/*
 * Drives the Ethernet page. Two radio buttons choose between a fixed-address group and a DHCP
 * group, and separate Set buttons send the IP, DHCP, MAC and duplex commands through the test
 * link. The tests check the starting form, which controls each radio enables and the bytes each
 * Set sends. They also cover keyboard typing into the address editors, the editors' accessible
 * names, and the refusal of a MAC part that is not a byte.
 */
#include "settings/net_tab_dlg.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/support/key_typing_ui.h"
#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/ip_address_edit_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using kelvad::test::ClickControl;
using kelvad::test::LastBox;

class NetTabTest : public QObject {
    Q_OBJECT
private slots:

    void showsTheFormWithItsDefaults() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        // The fixed-address radio starts checked. The port field shows 9100 and cannot be edited.
        QVERIFY(FindControl<QRadioButton>(&page, 1163)->isChecked());
        QVERIFY(!FindControl<QRadioButton>(&page, 1162)->isChecked());
        QCOMPARE(FindControl<IpAddressEdit>(&page, 1026)->Text(), QStringLiteral("192.168.1.87"));
        QCOMPARE(FindControl<IpAddressEdit>(&page, 1032)->Text(), QStringLiteral("255.255.255.0"));
        QCOMPARE(FindControl<IpAddressEdit>(&page, 1033)->Text(), QStringLiteral("192.168.1.1"));
        QCOMPARE(FindControl<QLineEdit>(&page, 1076)->text(), QStringLiteral("9100"));
        QVERIFY(FindControl<QLineEdit>(&page, 1076)->isReadOnly());
        QCOMPARE(FindControl<QLabel>(&page, 1115)->text(), QStringLiteral("Port:"));
        QCOMPARE(FindControl<QLabel>(&page, 1116)->text(), QStringLiteral("Duplex Mode:"));
        // There are four Set buttons, for IP, DHCP, MAC and duplex, matching how the tests below
        // use them.
        for (int id : {1028, 1158, 1029, 1030})
            QCOMPARE(FindControl<QPushButton>(&page, id)->text(), QStringLiteral("Set"));
        // All six MAC part fields start at 0.
        for (int id : {1031, 1034, 1035, 1036, 1037, 1038})
            QCOMPARE(FindControl<QLineEdit>(&page, id)->text(), QStringLiteral("0"));

        auto* dhcp = FindControl<QComboBox>(&page, 1157);
        QCOMPARE(dhcp->count(), 2);
        QCOMPARE(dhcp->itemText(0), QStringLiteral("Disable"));
        QCOMPARE(dhcp->itemText(1), QStringLiteral("Enable"));
        QCOMPARE(dhcp->currentIndex(), 0);
        auto* duplex = FindControl<QComboBox>(&page, 1027);
        const QStringList duplexTexts{"100Mbps Full Duplex", "100Mbps Half Duplex", "10Mbps Full Duplex",
                                      "10Mbps Half Duplex", "Auto Detect"};
        QCOMPARE(duplex->count(), duplexTexts.size());
        for (int i = 0; i < duplexTexts.size(); ++i) QCOMPARE(duplex->itemText(i), duplexTexts[i]);
        QCOMPARE(duplex->currentIndex(), 0);
        QCOMPARE(dhcp->accessibleName(), QStringLiteral("DHCP:"));
        QCOMPARE(FindControl<QWidget>(&page, 1026)->accessibleName(), QStringLiteral("IP:"));
        QVERIFY(test::SavePagePicture(&page, QStringLiteral("ethernet_tab")));
    }

    void radioButtonsSwitchTheEnabledGroupsAndSendNothing() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        // Choosing DHCP disables the address editors, the port and the IP Set, and enables the
        // DHCP list and its Set. The MAC and duplex controls stay enabled in both modes.
        const int fixedGroup[] = {1026, 1033, 1032, 1076, 1028};
        const int dhcpGroup[] = {1157, 1158};
        const int always[] = {1031, 1034, 1035, 1036, 1037, 1038, 1029, 1027, 1030};
        auto expectFixed = [&](bool fixed) {
            for (int id : fixedGroup) QCOMPARE(FindControl<QWidget>(&page, id)->isEnabled(), fixed);
            for (int id : dhcpGroup) QCOMPARE(FindControl<QWidget>(&page, id)->isEnabled(), !fixed);
            for (int id : always) QVERIFY(FindControl<QWidget>(&page, id)->isEnabled());
        };
        expectFixed(true);
        QVERIFY(ClickControl(&page, 1162));
        expectFixed(false);
        QVERIFY(ClickControl(&page, 1163));
        expectFixed(true);
        // Radio clicks only change the form: they open no connection and raise no message box.
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        QVERIFY(MessageBox::Shown().empty());
    }

    void ipSetSendsAddressMaskAndGateway() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        // The page is not shown. Only the gateway changes, so address and mask go out as their
        // defaults and the gateway as 0A 00 00 FE.
        FindControl<IpAddressEdit>(&page, 1033)->SetText(QStringLiteral("10.0.0.254"));
        QVERIFY(ClickControl(&page, 1028));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())),
                 QStringLiteral("1F 69 C0 A8 01 57 1F 25 00 FF FF FF 00 1F 25 01 0A 00 00 FE"));
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    // Typed key by key as an operator does, Tab from one field to the next:
    // the wire carries what the fields show.
    void typedAddressesReachTheWire() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        // The window must be active so the typed keys reach the focused field. Focus starts in the
        // first part of the IP editor.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* ip = FindControl<IpAddressEdit>(&page, 1026);
        ip->Field(0)->setFocus(Qt::TabFocusReason);
        // Tab crosses from one editor to the next, and the bytes below show the three typed
        // addresses landing in IP, mask and gateway.
        QVERIFY(test::TypeKeys("10.0.0.5{Tab}255.255.0.0{Tab}10.0.0.1"));
        QCOMPARE(ip->Text(), QStringLiteral("10.0.0.5"));
        QVERIFY(ClickControl(&page, 1028));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())),
                 QStringLiteral("1F 69 0A 00 00 05 1F 25 00 FF FF 00 00 1F 25 01 0A 00 00 01"));
    }

    void addressPartsAreNamedAfterTheirField() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        const std::pair<int, QString> fields[] = {{1026, "IP:"}, {1032, "Sub Mask:"}, {1033, "GateWay:"}};
        for (const auto& [id, label] : fields) {
            auto* field = FindControl<IpAddressEdit>(&page, id);
            // Each editor has four part fields, named after its label with a part number starting
            // at 1. Each editor also has exactly one label relation, which carries that label's
            // text.
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(QAccessible::queryAccessibleInterface(field->Field(i))->text(QAccessible::Name),
                         QStringLiteral("%1 part %2").arg(label).arg(i + 1));
            }
            const auto labels = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->text(QAccessible::Name), label);
        }
    }

    void dhcpSetAfterChoosingDhcp() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        page.show();
        // DHCP must be chosen first, because in fixed mode the DHCP list and its Set are disabled.
        QVERIFY(ClickControl(&page, 1162));
        FindControl<QComboBox>(&page, 1157)->setCurrentIndex(1);
        QVERIFY(ClickControl(&page, 1158));
        QCOMPARE(QString::fromStdString(ToHex(link.Printer().WaitForBytes())), QStringLiteral("1F 62 44 01"));
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    void macAndDuplexSet() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        const int macIds[] = {1031, 1034, 1035, 1036, 1037, 1038};
        // The blank third part is sent as 00, while 17 and 255 become 11 and FF.
        const char* typed[] = {"0", "17", "", "51", "68", "255"};
        for (int i = 0; i < 6; ++i) {
            auto* field = FindControl<QLineEdit>(&page, macIds[i]);
            field->clear();
            QTest::keyClicks(field, QString::fromLatin1(typed[i]));
        }
        QVERIFY(ClickControl(&page, 1029));
        // Duplex index 3, 10Mbps Half Duplex, sends 01 00 00.
        FindControl<QComboBox>(&page, 1027)->setCurrentIndex(3);
        QVERIFY(ClickControl(&page, 1030));
        // Each Set uses its own connection, so the MAC and duplex commands arrive as two blocks in
        // press order.
        const auto sent = link.Printer().WaitForConnections(2);
        QCOMPARE(sent.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(ToHex(sent[0])), QStringLiteral("1F 6D 00 11 00 33 44 FF"));
        QCOMPARE(QString::fromStdString(ToHex(sent[1])), QStringLiteral("1F 70 01 00 00"));
    }

    void defaultMacAndDuplexSet() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        QVERIFY(ClickControl(&page, 1029));
        QVERIFY(ClickControl(&page, 1030));
        const auto sent = link.Printer().WaitForConnections(2);
        QCOMPARE(sent.size(), std::size_t{2});
        // With nothing typed, every MAC part sends 00, and duplex goes out as its starting entry,
        // 100Mbps Full Duplex.
        QCOMPARE(QString::fromStdString(ToHex(sent[0])), QStringLiteral("1F 6D 00 00 00 00 00 00"));
        QCOMPARE(QString::fromStdString(ToHex(sent[1])), QStringLiteral("1F 70 01 01 01"));
    }

    void macFieldThatIsNotAByteIsRefused() {
        test::PageLink link;
        CNetTabDlg page(link.Sender(), nullptr);
        auto* field = FindControl<QLineEdit>(&page, 1036);
        field->setText(QStringLiteral("300"));
        QVERIFY(ClickControl(&page, 1029));
        // The box shows a readable message rather than the message id the builder reports. The box
        // is owned by the page, the field keeps 300, and no connection is opened.
        QCOMPARE(LastBox(), QStringLiteral("ERROR|Please input each MAC byte as a number from 0 to 255"));
        QCOMPARE(MessageBox::Shown().back().owner, &page);
        QCOMPARE(field->text(), QStringLiteral("300"));
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
    }
};

QTEST_MAIN(NetTabTest)
#include "net_tab_dlg_test.moc"
