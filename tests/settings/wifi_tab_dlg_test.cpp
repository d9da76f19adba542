/*
 * Drives the CWifiTabDlg page through a test::PageLink and compares what reaches the printer with
 * the packets expected of BuildWifiCommand. Text is typed with key clicks, and radios and the Set
 * button are pressed through ClickControl. Sent waits for the bytes the printer side received, and
 * LastBox gives the latest box as "KIND|text". The tests cover the controls and their defaults,
 * one open, one WPA2 and one WEP packet, and refusals. Each refusal must show a box owned by the
 * page, open no connection, and leave the SSID as entered.
 */
#include "settings/wifi_tab_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using kelvad::test::ClickControl;
using kelvad::test::LastBox;

namespace {

// Waits through WaitForBytes for what the printer side received and renders it as hex. It is used
// only after a click that should send.
QString Sent(test::PageLink& link) {
    return QString::fromStdString(ToHex(link.Printer().WaitForBytes()));
}

// Clears the field first, then types through QTest::keyClicks so the text passes through the line
// edit's key handling as a user's would.
void Type(QWidget* page, int id, const QString& text) {
    auto* field = FindControl<QLineEdit>(page, id);
    field->clear();
    QTest::keyClicks(field, text);
}

}  // namespace

// Each slot builds its own link and page, so no state carries over between tests.
// refusalsSendNothing runs once for each row of its _data slot.
class WifiTabTest : public QObject {
    Q_OBJECT
private slots:

    void showsTheFormWithItsDefaults() {
        test::PageLink link;
        CWifiTabDlg page(link.Sender(), nullptr);
        page.show();
        QCOMPARE(FindControl<QLineEdit>(&page, 1032)->text(), QString());
        QCOMPARE(FindControl<QLineEdit>(&page, 1032)->accessibleName(), QStringLiteral("SSID:"));
        struct List {
            int id;
            QStringList texts;
        };
        // Each row gives a list's entries in order, and every list starts at its first entry.
        const List lists[] = {
            {1077, {"STA", "AP"}}, {1038, {"WPA-PSK", "WPA2-PSK"}}, {1040, {"AES", "TPIK"}}, {1039, {"OPEN", "SHARE"}}};
        for (const List& list : lists) {
            auto* combo = FindControl<QComboBox>(&page, list.id);
            QCOMPARE(combo->count(), list.texts.size());
            for (int i = 0; i < list.texts.size(); ++i) QCOMPARE(combo->itemText(i), list.texts[i]);
            QCOMPARE(combo->currentIndex(), 0);
        }
        QCOMPARE(FindControl<QRadioButton>(&page, 1034)->text(), QStringLiteral("OPEN(No Keys)"));
        QCOMPARE(FindControl<QRadioButton>(&page, 1035)->text(), QStringLiteral("WPA-PSK/WPA2-PSK"));
        QCOMPARE(FindControl<QRadioButton>(&page, 1036)->text(), QStringLiteral("WEP"));
        // No security radio starts checked, so a Set without choosing one lands in the "no radio"
        // refusal row below.
        for (int id : {1034, 1035, 1036}) QVERIFY(!FindControl<QRadioButton>(&page, id)->isChecked());
        const std::pair<int, const char*> labels[] = {{1117, "Mode:"},    {1118, "Type:"}, {1119, "Encryption:"},
                                                      {1120, "PSK Key:"}, {1121, "Type:"}, {1122, "Key:"}};
        for (const auto& [id, text] : labels)
            QCOMPARE(FindControl<QLabel>(&page, id)->text(), QString::fromLatin1(text));
        QCOMPARE(FindControl<QPushButton>(&page, 1037)->text(), QStringLiteral("Set"));
        // Both key fields hide their text and start empty.
        for (int id : {1041, 1042}) {
            QCOMPARE(FindControl<QLineEdit>(&page, id)->echoMode(), QLineEdit::Password);
            QCOMPARE(FindControl<QLineEdit>(&page, id)->text(), QString());
        }
        QVERIFY(test::SavePagePicture(&page, QStringLiteral("wifi_tab")));
    }

    void openStationSendsTheShortCommand() {
        test::PageLink link;
        CWifiTabDlg page(link.Sender(), nullptr);
        page.show();
        Type(&page, 1032, QStringLiteral("Shop"));
        QVERIFY(ClickControl(&page, 1034));
        QVERIFY(ClickControl(&page, 1037));
        // These are the same bytes as the "open STA" row of the command test.
        QCOMPARE(Sent(link), QStringLiteral("1F 77 04 53 68 6F 70 00 00 00 00"));
        QCOMPARE(LastBox(), QStringLiteral("SUCCESS|Set success"));
    }

    void wpa2AccessPointSendsThePskKeyOnly() {
        test::PageLink link;
        CWifiTabDlg page(link.Sender(), nullptr);
        page.show();
        Type(&page, 1032, QStringLiteral("Shop"));
        // Mode AP, WPA2-PSK and TPIK match the wpa2Ap values of the command test, and the page
        // sends the same packet.
        FindControl<QComboBox>(&page, 1077)->setCurrentIndex(1);
        QVERIFY(ClickControl(&page, 1035));
        FindControl<QComboBox>(&page, 1038)->setCurrentIndex(1);
        FindControl<QComboBox>(&page, 1040)->setCurrentIndex(1);
        Type(&page, 1041, QStringLiteral("k2"));
        // Text in the WEP key field must not reach a WPA packet.
        Type(&page, 1042, QStringLiteral("ignored"));
        QVERIFY(ClickControl(&page, 1037));
        QCOMPARE(Sent(link), QStringLiteral("1F 77 04 53 68 6F 70 03 00 02 6B 32 01"));
    }

    void wepShareSendsTheWepKeyOnly() {
        test::PageLink link;
        CWifiTabDlg page(link.Sender(), nullptr);
        page.show();
        Type(&page, 1032, QStringLiteral("Shop"));
        QVERIFY(ClickControl(&page, 1036));
        FindControl<QComboBox>(&page, 1039)->setCurrentIndex(1);
        Type(&page, 1042, QStringLiteral("abcde"));
        // Text in the PSK field must be left out once WEP is chosen.
        Type(&page, 1041, QStringLiteral("ignored"));
        QVERIFY(ClickControl(&page, 1037));
        QCOMPARE(Sent(link), QStringLiteral("1F 77 04 53 68 6F 70 01 00 05 61 62 63 64 65 00"));
    }

    void refusalsSendNothing_data() {
        // refusalsSendNothing fetches the columns by name. A radio of 0 means no radio is clicked.
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<int>("radio");
        QTest::addColumn<QString>("wpaKey");
        QTest::addColumn<QString>("wepKey");
        QTest::addColumn<QString>("box");
        // The SSID is refused even though OPEN is chosen and both keys are filled, so the SSID
        // check comes first.
        QTest::newRow("empty SSID") << QString() << 1034 << "key"
                                    << "key"
                                    << "ERROR|SSID is empty,please input SSID";
        QTest::newRow("WPA without key") << "Shop" << 1035 << QString() << "wep"
                                         << "ERROR|PSK key is empty,please input PSK key";
        QTest::newRow("no radio, no WEP key")
            << "Shop" << 0 << "psk" << QString() << "ERROR|WEP key is empty,please input WEP key";
        // 256 ASCII characters are 256 bytes, one over the limit.
        QTest::newRow("SSID of 256 bytes") << QString(256, QLatin1Char('S')) << 1034 << QString() << QString()
                                           << "ERROR|SSID is too long, at most 255 bytes";
        QTest::newRow("WEP key of 256 bytes") << "Shop" << 1036 << QString() << QString(256, QLatin1Char('k'))
                                              << "ERROR|Key is too long, at most 255 bytes";
    }
    void refusalsSendNothing() {
        QFETCH(QString, ssid);
        QFETCH(int, radio);
        QFETCH(QString, wpaKey);
        QFETCH(QString, wepKey);
        QFETCH(QString, box);
        test::PageLink link;
        CWifiTabDlg page(link.Sender(), nullptr);
        page.show();
        // The fields are set directly rather than typed, and the keys are filled before any radio
        // is clicked.
        FindControl<QLineEdit>(&page, 1032)->setText(ssid);
        FindControl<QLineEdit>(&page, 1041)->setText(wpaKey);
        FindControl<QLineEdit>(&page, 1042)->setText(wepKey);
        if (radio != 0) QVERIFY(ClickControl(&page, radio));
        QVERIFY(ClickControl(&page, 1037));
        QCOMPARE(LastBox(), box);
        // The error box must have the page as its owner.
        QCOMPARE(MessageBox::Shown().back().owner, &page);
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        // After a refusal, the SSID field still holds exactly what was entered.
        QCOMPARE(FindControl<QLineEdit>(&page, 1032)->text(), ssid);
    }
};

// QTEST_MAIN creates the application object and runs the slots. The .moc include adds the
// meta-object code for WifiTabTest, which is declared in this .cpp file.
QTEST_MAIN(WifiTabTest)
#include "wifi_tab_dlg_test.moc"
