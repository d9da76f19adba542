// Every settings page and a settings profile: a profile's values shown in the
// page read back as the same profile, the page's Set buttons then send the
// bytes of a hex table, and the profile's own commands are those bytes too.
// Reading refuses what a Set button would refuse and leaves out what nobody
// has typed yet.

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/barcode_2d_dlg.h"
#include "settings/base_tab_dlg.h"
#include "settings/big5_tab_dlg.h"
#include "settings/black_mark_tab_dlg.h"
#include "settings/hot_time_dlg.h"
#include "settings/net_tab_dlg.h"
#include "settings/sequence_tab_dlg.h"
#include "settings/serial_tab_dlg.h"
#include "settings/vxm_tab_dlg.h"
#include "settings/wifi_tab_dlg.h"
#include "tests/support/page_link_ui.h"
#include "widgets/controls_ui.h"

using namespace kelvad;

namespace {

using PageMaker = std::function<std::unique_ptr<QWidget>(PrinterSender&)>;

// Wraps a page type in a maker, so each row builds a fresh page with no parent, bound to that
// test's link sender.
template <class Page>
PageMaker Make() {
    return [](PrinterSender& sender) { return std::make_unique<Page>(sender, nullptr); };
}

// Every page made in these tables must derive from ProfileView, as the calls on this result
// assume.
ProfileView* ViewOf(QWidget* page) {
    return dynamic_cast<ProfileView*>(page);
}

// The field is cleared first, so the typed text replaces the page's start value. Keystrokes go
// through the field's input checks.
void Type(QWidget* page, int id, const QString& text) {
    auto* field = FindControl<QLineEdit>(page, id);
    field->clear();
    QTest::keyClicks(field, text);
}

// One Set button, by control id, and the hex text its click must send.
struct SetButton {
    int id;
    const char* hex;
};

// One round-trip case: how to build the page, a profile to show in it, keys to type by hand, and
// the page's Set buttons.
struct PageRow {
    const char* name;
    const char* section;  // the page's name in a profile file
    PageMaker make;
    std::function<void(SettingsProfile&)> fill;
    std::function<void(QWidget*)> typeSecrets;  // the operator types keys; a profile never shows them
    std::vector<SetButton> sets;                // in the order the page's buttons stand
};

// Built once and shared by two tests. Two rows share a section where one page has two modes, as
// Ethernet and Wi-Fi do.
const std::vector<PageRow>& PageRows() {
    static const std::vector<PageRow> rows = {
        {"base",
         "base",
         Make<CBaseTabDlg>(),
         [](SettingsProfile& p) { p.base = BaseSettings{17, 5, 2, 1, 1, 1, false, true, false, true, true}; },
         {},
         {{1024, "1F 73 05 01 01 00 01 01 0F 02 01 1F 72 01 1F 74 01"}}},
        {"ethernet, fixed address",
         "ethernet",
         Make<CNetTabDlg>(),
         [](SettingsProfile& p) {
             p.ethernet.address = NetAddressValues{{10, 0, 0, 5}, {255, 255, 0, 0}, {10, 0, 0, 1}};
             p.ethernet.mac = std::array<std::string, 6>{"0", "26", "255", "1", "2", "3"};
             p.ethernet.duplexIndex = 2;
         },
         {},
         {{1028, "1F 69 0A 00 00 05 1F 25 00 FF FF 00 00 1F 25 01 0A 00 00 01"},
          {1029, "1F 6D 00 1A FF 01 02 03"},
          {1030, "1F 70 01 00 01"}}},
        {"ethernet, DHCP",
         "ethernet",
         Make<CNetTabDlg>(),
         [](SettingsProfile& p) {
             p.ethernet.dhcpIndex = 1;
             p.ethernet.mac = std::array<std::string, 6>{"1", "2", "3", "4", "5", "6"};
             p.ethernet.duplexIndex = 4;
         },
         {},
         {{1158, "1F 62 44 01"}, {1029, "1F 6D 01 02 03 04 05 06"}, {1030, "1F 70 00 00 00"}}},
        {"wifi, WPA2 access point",
         "wifi",
         Make<CWifiTabDlg>(),
         [](SettingsProfile& p) {
             WifiValues wifi;
             wifi.ssid = "Shop";
             wifi.modeIndex = 1;
             wifi.security = WifiSecurity::Wpa;
             wifi.wpaTypeIndex = 1;
             wifi.wpaEncryptionIndex = 1;
             wifi.wpaKey = "k2";
             p.wifi = wifi;
         },
         [](QWidget* page) { Type(page, 1041, QStringLiteral("k2")); },
         {{1037, "1F 77 04 53 68 6F 70 03 00 02 6B 32 01"}}},
        {"wifi, no security chosen",
         "wifi",
         Make<CWifiTabDlg>(),
         [](SettingsProfile& p) {
             WifiValues wifi;
             wifi.ssid = "Caf\u00e9 #1";
             // With no security chosen, the WEP type and key are still read back, since the text
             // comparison covers them.
             wifi.security = WifiSecurity::NoneChosen;
             wifi.wepTypeIndex = 1;
             wifi.wepKey = "abcde";
             p.wifi = wifi;
         },
         [](QWidget* page) { Type(page, 1042, QStringLiteral("abcde")); },
         {{1037, "1F 77 08 43 61 66 C3 A9 20 23 31 01 00 05 61 62 63 64 65 00"}}},
        {"black mark",
         "black-mark",
         Make<CBlackMarkTabDlg>(),
         [](SettingsProfile& p) {
             p.blackMark.lengthMm = 20;
             p.blackMark.widthMm = 5;
             p.blackMark.printAfterMm = 3;
             p.blackMark.cutAfterMm = 4;
         },
         {},
         {{1045, "1F 1B 1F 81 5A A5 3C A0 00"},
          {1049, "1F 1B 1F 82 5A A5 3C 28 00"},
          {1050, "1D 28 46 04 00 01 00 18 00"},
          {1051, "1D 28 46 04 00 02 00 20 00"}}},
        {"vxm",
         "vxm",
         Make<CVxmTabDlg>(),
         [](SettingsProfile& p) {
             p.vxm.parameters = VxmParameters{4, 6, 2, 3, 0, 10, 20, 300, 50};
             p.vxm.deviceName = VxmDeviceName{"Dev", "1234"};
             p.vxm.modelName = VxmModelName{"M1", "SN9"};
         },
         [](QWidget* page) { Type(page, 1064, QStringLiteral("1234")); },
         {{1062, "03 FF 60 00 00 00 00 00 10 00 8C C3 00 01 C2 00 00 02 03 00 0A 00 14 00 2C 01 32 00"},
          {1066, "1F 53 01 44 65 76 00 31 32 33 34 00"},
          {1067, "1F 53 02 4D 31 00 53 4E 39 00"}}},
        {"heat time",
         "heat-time",
         Make<CHotTimeDlg>(),
         [](SettingsProfile& p) { p.heatTime = HeatTimeValue{555}; },
         {},
         {{1082, "1F 68 01 2B 02 1F 68 00 2B 02"}}},
        {"2D barcode",
         "barcode-2d",
         Make<C2DBARDlg>(),
         [](SettingsProfile& p) { p.barcode2d = Barcode2dValue{1}; },
         {},
         {{1084, "1F 42 00"}}},
        {"serial interface",
         "serial-interface",
         Make<CSerialDlg>(),
         [](SettingsProfile& p) {
             p.serialInterface = SerialInterfaceValues{0, 2, 1, 2};
         },
         {},
         {{1091, "1F 62 53 02 02 01 02"}}},
        {"emulation",
         "emulation",
         Make<CBig5TabDlg>(),
         [](SettingsProfile& p) { p.emulation.rows = {1, 1, 3, 1, 1, 1}; },
         {},
         {{1102, "1F 1B 1F DC 45 4D 55 5A A5 01 33"},
          {1103, "1F 1B 1F EE 4C 5A A5 33 0A"},
          {1104, "1F 1B 1F 96 53 50 5A A5 02 03 55 0D"},
          {1105, "1F 1B 1F A0 42 57 5A A5 04 05 88"},
          {1106, "1F 1B 1F A4 53 50 5A A5 02 03 33"},
          {1112, "1F 1B 1F F4 41 52 A5 33"}}},
        {"sequence",
         "sequence",
         Make<COtherDlg>(),
         [](SettingsProfile& p) {
             p.sequence = SequenceValues{"AB", "0300"};
         },
         {},
         {{1160, "1F 77 30 30 41 42 01 2C"}}},
    };
    return rows;
}

// Keys and PINs are included, so the comparisons check them too.
QString Text(const SettingsProfile& profile) {
    return QString::fromStdString(WriteProfileText(profile, SecretHandling::Include));
}

// One reading case: what to type into a fresh page, the refusal expected (empty for none), and a
// check on the profile read.
struct ReadRow {
    const char* name;
    PageMaker make;
    std::function<void(QWidget*)> type;
    QString refusal;  // empty: read without one
    std::function<bool(const SettingsProfile&)> holds;
};

}  // namespace

class ProfilePagesTest : public QObject {
    Q_OBJECT
private slots:

    void shownValuesReadBackAndSendTheTable_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < PageRows().size(); ++i) QTest::newRow(PageRows()[i].name) << int(i);
    }
    void shownValuesReadBackAndSendTheTable() {
        QFETCH(int, row);
        const PageRow& r = PageRows()[static_cast<std::size_t>(row)];
        test::PageLink link;
        const std::unique_ptr<QWidget> page = r.make(link.Sender());
        page->show();
        SettingsProfile profile;
        r.fill(profile);

        // The second ShowProfile, with an empty profile, must leave these values in place.
        ViewOf(page.get())->ShowProfile(profile);
        // A profile that names nothing of the page changes nothing.
        ViewOf(page.get())->ShowProfile(SettingsProfile{});
        // Keys are typed by hand because ShowProfile never fills them; without this the read-back
        // would lack them and the texts would differ.
        if (r.typeSecrets) r.typeSecrets(page.get());
        SettingsProfile readBack;
        // The read must not refuse, and it must give exactly the shown profile, keys included.
        const auto refusal = ViewOf(page.get())->ReadProfile(readBack);
        QVERIFY2(!refusal, refusal ? refusal->Text().c_str() : "");
        QCOMPARE(Text(readBack), Text(profile));

        QStringList expected;
        for (const SetButton& set : r.sets) expected << QString::fromLatin1(set.hex);
        QStringList sent;
        // Click returns the hex of what the button sent, and buttons are clicked in table order.
        for (const SetButton& set : r.sets) sent << QString::fromStdString(link.Click(page.get(), set.id));
        QCOMPARE(sent, expected);

        // The profile read back builds one page, named by the row's section, whose commands equal
        // the clicked bytes. The page and the profile therefore send alike.
        const auto pages = BuildProfilePages(readBack);
        QVERIFY(pages);
        QCOMPARE(pages->size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(pages->front().name), QString::fromLatin1(r.section));
        QStringList built;
        for (const PrinterCommand& command : pages->front().commands) built << QString::fromStdString(ToHex(command));
        QCOMPARE(built, expected);
    }

    // A key or PIN is never put into a field: the page keeps what the
    // operator typed there.
    void keysAndPinsAreNeverShown() {
        test::PageLink link;
        CWifiTabDlg wifi(link.Sender(), nullptr);
        CVxmTabDlg vxm(link.Sender(), nullptr);
        Type(&wifi, 1041, QStringLiteral("typed"));
        SettingsProfile profile;
        // Each row's fill runs in turn, so later rows win: Wi-Fi ends with the WEP key abcde and
        // no WPA key, and VXM ends with PIN 1234.
        for (const PageRow& row : PageRows()) row.fill(profile);
        wifi.ShowProfile(profile);
        vxm.ShowProfile(profile);
        // The typed WPA key survives ShowProfile, and the WEP key and PIN fields stay empty, while
        // the VXM device name is shown.
        QCOMPARE(FindControl<QLineEdit>(&wifi, 1041)->text(), QStringLiteral("typed"));
        QCOMPARE(FindControl<QLineEdit>(&wifi, 1042)->text(), QString());
        QCOMPARE(FindControl<QLineEdit>(&vxm, 1064)->text(), QString());
        QCOMPARE(FindControl<QLineEdit>(&vxm, 1063)->text(), QStringLiteral("Dev"));
    }

    void readingRefusesWhatSetRefusesAndLeavesOutWhatIsEmpty_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < ReadRows().size(); ++i) QTest::newRow(ReadRows()[i].name) << int(i);
    }
    void readingRefusesWhatSetRefusesAndLeavesOutWhatIsEmpty() {
        QFETCH(int, row);
        const ReadRow& r = ReadRows()[static_cast<std::size_t>(row)];
        test::PageLink link;
        const std::unique_ptr<QWidget> page = r.make(link.Sender());
        page->show();
        // Rows with nothing to type read the page as it starts.
        if (r.type) r.type(page.get());
        SettingsProfile profile;
        const auto refusal = ViewOf(page.get())->ReadProfile(profile);
        // No refusal becomes the empty string, which matches rows that expect none.
        QCOMPARE(refusal ? QString::fromStdString(refusal->Text()) : QString(), r.refusal);
        QVERIFY(r.holds(profile));
        // Reading is not sending, and shows nothing itself.
        QCOMPARE(link.Printer().ConnectionCount(), std::size_t{0});
        QVERIFY(link.TakeBoxes().isEmpty());
    }

private:
    static const std::vector<ReadRow>& ReadRows() {
        // A read that adds nothing writes the same text as an empty profile.
        const auto nothing = [](const SettingsProfile& p) { return Text(p) == Text(SettingsProfile{}); };
        // Range rows sit just past each limit: 299 under 300, 8192 over 8191, and 65536 over
        // 65535.
        static const std::vector<ReadRow> rows = {
            {"heat time below its range", Make<CHotTimeDlg>(), [](QWidget* p) { Type(p, 1081, "299"); },
             "You input must be bigger than 300", nothing},
            {"black mark width not a number", Make<CBlackMarkTabDlg>(), [](QWidget* p) { Type(p, 1046, "5mm"); },
             "Please input a number", nothing},
            {"black mark length beyond 16 bits of dots", Make<CBlackMarkTabDlg>(),
             [](QWidget* p) { Type(p, 1078, "8192"); }, "Please input a number from 0 to 8191", nothing},
            {"vxm idle time beyond 16 bits", Make<CVxmTabDlg>(), [](QWidget* p) { Type(p, 1060, "65536"); },
             "Please input a number from 0 to 65535", nothing},
            {"vxm model name without serial", Make<CVxmTabDlg>(), [](QWidget* p) { Type(p, 1049, "M1"); },
             "Please input serial", nothing},
            {"vxm PIN without device name", Make<CVxmTabDlg>(), [](QWidget* p) { Type(p, 1064, "1234"); },
             "Please input device name", nothing},
            {"wifi key without SSID", Make<CWifiTabDlg>(), [](QWidget* p) { Type(p, 1042, "abcde"); },
             "SSID is empty,please input SSID", nothing},
            // The field takes no such number from the keys; a profile shown on the page can hold one.
            {"MAC byte above 255", Make<CNetTabDlg>(),
             [](QWidget* p) { FindControl<QLineEdit>(p, 1035)->setText(QStringLiteral("256")); },
             "Please input each MAC byte as a number from 0 to 255", nothing},
            {"sequence code not ASCII", Make<COtherDlg>(), [](QWidget* p) { Type(p, 1161, "\u00c41"); },
             "The sequence code takes ASCII characters only", nothing},
            {"untouched wifi page", Make<CWifiTabDlg>(), {}, "", nothing},
            {"wifi without its key", Make<CWifiTabDlg>(),
             [](QWidget* p) {
                 Type(p, 1032, "Shop");
                 QTest::mouseClick(FindControl<QRadioButton>(p, 1035), Qt::LeftButton);
             },
             "",
             [](const SettingsProfile& p) {
                 // The key is missing, not refused: the profile keeps Wi-Fi with an empty key and
                 // lists the key to be asked for on apply.
                 return p.wifi && p.wifi->ssid == "Shop" && p.wifi->wpaKey.empty() &&
                        MissingSecrets(p) == std::vector<SecretField>{SecretField::WifiKey};
             }},
            {"vxm without names",
             Make<CVxmTabDlg>(),
             {},
             "",
             [](const SettingsProfile& p) { return p.vxm.parameters && !p.vxm.deviceName && !p.vxm.modelName; }},
            {"vxm device name without its PIN", Make<CVxmTabDlg>(), [](QWidget* p) { Type(p, 1063, "Dev"); }, "",
             [](const SettingsProfile& p) {
                 // Likewise the PIN: the device name is kept, its PIN left empty and listed as
                 // missing.
                 return p.vxm.deviceName && p.vxm.deviceName->deviceName == "Dev" && p.vxm.deviceName->pin.empty() &&
                        MissingSecrets(p) == std::vector<SecretField>{SecretField::VxmPin};
             }},
            // Detection on or off is an action of its two buttons, not a value.
            {"black mark defaults",
             Make<CBlackMarkTabDlg>(),
             {},
             "",
             [](const SettingsProfile& p) {
                 // An untouched black mark page still reads its start values 300, 10, 0 and 0, but
                 // no detection state.
                 return !p.blackMark.detection && p.blackMark.lengthMm == 300 && p.blackMark.widthMm == 10 &&
                        p.blackMark.printAfterMm == 0 && p.blackMark.cutAfterMm == 0;
             }},
        };
        return rows;
    }
};

QTEST_MAIN(ProfilePagesTest)
#include "profile_pages_ui_test.moc"
