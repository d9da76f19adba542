// Settings profiles: the text format, the page commands it gives, its
// refusals, and the files it lives in.

#include "settings/settings_profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "settings/code_page_table.h"
#include "settings/emulation_command.h"

namespace kelvad {
namespace {

namespace fs = std::filesystem;

// Describes an optional value with the given function, or as "-" when it is empty, so a missing
// page and a page with some value never print the same.
template <class T>
std::string Opt(const std::optional<T>& value, const std::function<std::string(const T&)>& describe) {
    return value ? describe(*value) : "-";
}

// Dotted form of four octets, each printed as a number.
std::string Octets(const Ipv4Octets& o) {
    return std::to_string(o[0]) + "." + std::to_string(o[1]) + "." + std::to_string(o[2]) + "." + std::to_string(o[3]);
}

// Every value of the profile, read from the struct itself, so a comparison
// does not lean on the writer under test.
std::string Describe(const SettingsProfile& p) {
    std::ostringstream s;
    s << "base "
      << Opt<BaseSettings>(p.base,
                           [](const BaseSettings& b) {
                               std::ostringstream t;
                               // Booleans stream as 1 or 0 with no separator, so the five switches
                               // read as one five-digit group.
                               t << b.codePageRow << ' ' << b.baudRateIndex << ' ' << b.parityIndex << ' '
                                 << b.characterIndex << ' ' << b.densityIndex << ' ' << b.charsPerLineIndex << ' '
                                 << b.buzzer << b.drawer << b.cutter << b.buzzerAfterPrint << b.autoReprint;
                               return t.str();
                           })
      << "\nethernet "
      << Opt<NetAddressValues>(p.ethernet.address,
                               [](const NetAddressValues& a) {
                                   return Octets(a.ip) + " " + Octets(a.subnetMask) + " " + Octets(a.gateway);
                               })
      << ' ' << Opt<int>(p.ethernet.dhcpIndex, [](int i) { return std::to_string(i); }) << ' '
      << Opt<std::array<std::string, 6>>(p.ethernet.mac,
                                         [](const std::array<std::string, 6>& m) {
                                             std::string t;
                                             // Each MAC field is bracketed so that blanks at its
                                             // ends and an empty field stay visible in the
                                             // description.
                                             for (const auto& f : m) t += "[" + f + "]";
                                             return t;
                                         })
      << ' ' << Opt<int>(p.ethernet.duplexIndex, [](int i) { return std::to_string(i); }) << "\nwifi "
      << Opt<WifiValues>(p.wifi,
                         [](const WifiValues& w) {
                             std::ostringstream t;
                             // Texts are bracketed for the same reason; security is printed as its
                             // integer value.
                             t << "[" << w.ssid << "] " << w.modeIndex << ' ' << static_cast<int>(w.security) << ' '
                               << w.wpaTypeIndex << ' ' << w.wpaEncryptionIndex << " [" << w.wpaKey << "] "
                               << w.wepTypeIndex << " [" << w.wepKey << "]";
                             return t.str();
                         })
      << "\nblack-mark " << Opt<bool>(p.blackMark.detection, [](bool b) { return std::to_string(b); });
    // The four distances are each optional and are printed in a fixed order.
    for (const auto& mm : {p.blackMark.lengthMm, p.blackMark.widthMm, p.blackMark.printAfterMm, p.blackMark.cutAfterMm})
        s << ' ' << Opt<std::int32_t>(mm, [](std::int32_t v) { return std::to_string(v); });
    s << "\nvxm "
      << Opt<VxmParameters>(p.vxm.parameters,
                            [](const VxmParameters& v) {
                                std::ostringstream t;
                                t << v.baudRateIndex << ' ' << v.codePageRow << ' ' << v.densityIndex << ' '
                                  << v.fontIndex << ' ' << v.lineEndIndex << ' ' << v.idleTime << ' ' << v.offTime
                                  << ' ' << v.maxFeed << ' ' << v.pageLength;
                                return t.str();
                            })
      << ' '
      << Opt<VxmDeviceName>(p.vxm.deviceName,
                            [](const VxmDeviceName& n) { return "[" + n.deviceName + "][" + n.pin + "]"; })
      << ' '
      << Opt<VxmModelName>(p.vxm.modelName,
                           [](const VxmModelName& m) { return "[" + m.modelName + "][" + m.serial + "]"; })
      << "\nheat "
      << Opt<HeatTimeValue>(p.heatTime, [](const HeatTimeValue& h) { return std::to_string(h.microseconds); })
      << "\nbarcode "
      << Opt<Barcode2dValue>(p.barcode2d, [](const Barcode2dValue& b) { return std::to_string(b.switchIndex); })
      << "\nserial "
      << Opt<SerialInterfaceValues>(p.serialInterface,
                                    [](const SerialInterfaceValues& v) {
                                        return std::to_string(v.dataBitsIndex) + std::to_string(v.parityIndex) +
                                               std::to_string(v.stopBitsIndex) + std::to_string(v.handshakeIndex);
                                    })
      << "\nemulation";
    // Each emulation row is optional on its own, so a row left unset prints as -.
    for (const auto& row : p.emulation.rows) s << ' ' << Opt<int>(row, [](int i) { return std::to_string(i); });
    s << "\nsequence "
      << Opt<SequenceValues>(p.sequence, [](const SequenceValues& v) { return "[" + v.code + "][" + v.number + "]"; });
    return s.str();
}

// Every page filled, none at its defaults, with texts that a careless format
// would lose: blanks at the ends, '#', '=', quotes, backslashes, line ends,
// non-ASCII and bytes that are no UTF-8.
SettingsProfile FullProfile() {
    SettingsProfile p;
    p.base = BaseSettings{17, 5, 2, 1, 1, 1, false, true, false, true, true};
    p.ethernet.address = NetAddressValues{{10, 0, 0, 9}, {255, 0, 0, 0}, {10, 0, 0, 1}};
    p.ethernet.dhcpIndex = 1;
    // MAC fields are kept as text: a leading blank, a trailing blank and an empty field must all
    // come back unchanged.
    p.ethernet.mac = std::array<std::string, 6>{"0", "26", "255", " 1", "2 ", ""};
    p.ethernet.duplexIndex = 4;
    WifiValues wifi;
    wifi.ssid = "  Café #1 = \"best\" \\ \t\x01\xff ";
    wifi.modeIndex = 1;
    wifi.security = WifiSecurity::Wpa;
    wifi.wpaTypeIndex = 1;
    wifi.wpaEncryptionIndex = 1;
    // The key ends in a line end, so the writer has to escape it;
    // SecretsAreWrittenOnlyWhenAskedFor checks the escaped form.
    wifi.wpaKey = "pass # = \"phrase\"\n";
    // With security set to Wpa the WEP key stays empty, and only the WPA key counts as a Wi-Fi
    // secret for this profile.
    wifi.wepTypeIndex = 1;
    p.wifi = wifi;
    // 8191 here, like 65535 in the VXM parameters, 800 for heat time and 65535 for the sequence
    // number, is one below a value RefusesNamingTheLine refuses, so the profile tests the top end
    // of each of those ranges.
    p.blackMark = {false, 8191, 0, 12, 7};
    p.vxm.parameters = VxmParameters{4, 51, 2, 4, 0, 65535, 1, 0, 77};
    p.vxm.deviceName = VxmDeviceName{"Kasse 3 – Süd", "12 34"};
    p.vxm.modelName = VxmModelName{"VX-80", "SN=0042"};
    p.heatTime = HeatTimeValue{800};
    p.barcode2d = Barcode2dValue{1};
    p.serialInterface = SerialInterfaceValues{0, 2, 1, 2};
    p.emulation.rows = {1, 1, 3, 1, 1, 1};
    // Both sequence values are text: the code mixes '#', '=', a blank, a backslash and a quote,
    // and the number is held as a string.
    p.sequence = SequenceValues{"#= \\\"", "65535"};
    return p;
}

// A round trip with secrets included must return every value, and the profile read back then lacks
// no secret.
TEST(SettingsProfileText, AFullProfileComesBackExactly) {
    const SettingsProfile full = FullProfile();
    const auto back = ReadProfileText(WriteProfileText(full, SecretHandling::Include));
    ASSERT_TRUE(back.ok()) << back.notice().messageId << " " << back.notice().detail;
    EXPECT_EQ(Describe(*back), Describe(full));
    EXPECT_TRUE(MissingSecrets(*back).empty());
}

// For each list, every index is written as its entry and read back, with one fresh profile per
// index, so an entry whose text matched another entry would read back as the wrong index.
TEST(SettingsProfileText, EveryListEntryComesBackAsItself) {
    struct List {
        const char* name;
        std::size_t size;
        std::function<void(SettingsProfile&, int)> set;
        std::function<int(const SettingsProfile&)> get;
    };
    std::vector<List> lists = {
        {"code page", kCodePageCount, [](SettingsProfile& p, int i) { p.base.emplace().codePageRow = i; },
         [](const SettingsProfile& p) { return p.base->codePageRow; }},
        {"vxm code page", kCodePageCount, [](SettingsProfile& p, int i) { p.vxm.parameters.emplace().codePageRow = i; },
         [](const SettingsProfile& p) { return p.vxm.parameters->codePageRow; }},
        {"baud rate", kBaudRateCount, [](SettingsProfile& p, int i) { p.base.emplace().baudRateIndex = i; },
         [](const SettingsProfile& p) { return p.base->baudRateIndex; }},
        {"vxm baud rate", kBaudRateCount - kVxmBaudRateFirst,
         [](SettingsProfile& p, int i) { p.vxm.parameters.emplace().baudRateIndex = i; },
         [](const SettingsProfile& p) { return p.vxm.parameters->baudRateIndex; }},
        {"duplex", kDuplexEntries.size(), [](SettingsProfile& p, int i) { p.ethernet.duplexIndex = i; },
         [](const SettingsProfile& p) { return *p.ethernet.duplexIndex; }},
        {"security", 3,
         [](SettingsProfile& p, int i) {
             // An SSID is set because a Wi-Fi page without one is refused on reading.
             p.wifi.emplace().ssid = "x";
             // The getter subtracts one, so the test only passes if Open, Wpa and Wep convert to
             // 1, 2 and 3.
             p.wifi->security = std::array{WifiSecurity::Open, WifiSecurity::Wpa, WifiSecurity::Wep}[i];
         },
         [](const SettingsProfile& p) { return static_cast<int>(p.wifi->security) - 1; }},
        {"2D barcode", 2, [](SettingsProfile& p, int i) { p.barcode2d = Barcode2dValue{i}; },
         [](const SettingsProfile& p) { return p.barcode2d->switchIndex; }},
    };
    // Each emulation row adds its own list, named after the row, with as many indices as the row
    // has entries.
    for (std::size_t row = 0; row < kEmulationRows.size(); ++row) {
        lists.push_back({kEmulationRows[row].name.data(), kEmulationRows[row].entries.size(),
                         [row](SettingsProfile& p, int i) { p.emulation.rows[row] = i; },
                         [row](const SettingsProfile& p) { return *p.emulation.rows[row]; }});
    }
    for (const List& list : lists) {
        for (int i = 0; i < static_cast<int>(list.size); ++i) {
            SettingsProfile profile;
            list.set(profile, i);
            const std::string text = WriteProfileText(profile, SecretHandling::Include);
            const auto back = ReadProfileText(text);
            // The written text is printed on failure so that the line which did not read back can
            // be seen.
            ASSERT_TRUE(back.ok()) << list.name << " #" << i << ": " << back.notice().messageId << "\n" << text;
            EXPECT_EQ(list.get(*back), i) << list.name << "\n" << text;
        }
    }
}

// Pins the exact text, minus the header, for a small profile written without secrets.
TEST(SettingsProfileText, IsWrittenAsTheFileShowsIt) {
    SettingsProfile p;
    p.base = BaseSettings{};
    p.base->codePageRow = 6;
    p.ethernet.mac = std::array<std::string, 6>{"0", "17", "34", "51", "68", "255"};
    p.wifi = WifiValues{};
    p.wifi->ssid = "Shop #1";
    p.wifi->security = WifiSecurity::Wep;
    p.wifi->wepKey = "secret";
    // Only one emulation row is set, and only that row, speed, is written; unset rows and unset
    // Ethernet fields leave no line.
    p.emulation.rows[2] = 0;
    // A default SequenceValues is written as code 001A and number 0001, with the text quoted and
    // the number bare.
    p.sequence = SequenceValues{};
    const std::string text = WriteProfileText(p, SecretHandling::Omit);
    // The header runs to the first blank line; the +1 keeps its last line end inside the header,
    // so the rest starts with the blank line's \n.
    const std::string header = text.substr(0, text.find("\n\n") + 1);
    EXPECT_NE(header.find("settings profile"), std::string::npos) << header;
    // KELVAD_VERSION is a string literal, joined to this text at compile time.
    EXPECT_NE(header.find("Kelvad Printer Tool " KELVAD_VERSION), std::string::npos) << header;
    // Wi-Fi shows every choice, the WPA ones included, even though security is WEP; the WEP key is
    // left out because of Omit.
    EXPECT_EQ(text.substr(header.size()),
              "\n[base]\n"
              "code-page = CP437 [U.S.A., Standard Europe]\n"
              "baud-rate = 19200\n"
              "parity = None\n"
              "character = Font-A\n"
              "density = Normal\n"
              "chars-per-line = 48\n"
              "buzzer = on\n"
              "drawer = on\n"
              "cutter = on\n"
              "buzzer-after-print = off\n"
              "auto-reprint = off\n"
              "\n[ethernet]\n"
              "mac = 0.17.34.51.68.255\n"
              "\n[wifi]\n"
              "ssid = \"Shop #1\"\n"
              "mode = STA\n"
              "security = WEP\n"
              "wpa-type = WPA-PSK\n"
              "encryption = AES\n"
              "wep-type = OPEN\n"
              "# wep-key is not saved; it is asked for when the profile is applied\n"
              "\n[emulation]\n"
              "speed = 120mm/s\n"
              "\n[sequence]\n"
              "code = \"001A\"\n"
              "number = 0001\n");
}

TEST(SettingsProfilePages, AreTheBuildersBytesInSendingOrder) {
    // Written the way an operator would: first words, any case, #N, aliases;
    // the pages out of order in the file. They go out in the dialog's order
    // but for the two that can move a network printer: Wi-Fi, then Ethernet.
    const auto profile = ReadProfileText(
        "# a hand-written profile\n"
        "[wifi]\n"
        "ssid = Shop\n"
        "security = open\n"
        "[sequence]\n"
        "code = 7\n"
        "[heat-time]\n"
        "heat-time = 450\n"
        "\n"
        "[black-mark]\n"
        "cut-after = 5\n"
        "detection = enable\n"
        "length = 300\n"
        "[emulation]\n"
        "speed = 200MM/S\n"
        "[ethernet]\n"
        "duplex-mode = auto detect\n"
        "dhcp = #1\n"
        "[base]\r\n"
        "  code-page =  CP437  \r\n"
        "baud-rate = 115200\n");
    // Every lenient spelling must read: a lowercase security, 200MM/S in capitals, #1 as a list
    // index, auto detect as a duplex name, CRLF line ends and blanks around a value.
    ASSERT_TRUE(profile.ok()) << profile.notice().messageId << " " << profile.notice().detail;
    const auto pages = BuildProfilePages(*profile);
    ASSERT_TRUE(pages.ok()) << pages.notice().messageId;
    std::string got;
    // Each page prints its name, its title id and every command as bracketed hex, one line per
    // page.
    for (const ProfilePage& page : *pages) {
        got += page.name + " (" + page.titleId + "):";
        for (const PrinterCommand& command : page.commands) got += " [" + ToHex(command) + "]";
        got += "\n";
    }
    // Base through sequence come first in dialog order, then wifi, then ethernet; black-mark sends
    // three commands and ethernet two.
    EXPECT_EQ(got,
              "base (PO_PRINTER_SET_DLG_BASE): [1F 73 05 00 00 00 00 00 00 00 00 1F 72 00 1F 74 00]\n"
              "black-mark (PO_PRINTER_SET_DLG_BM): [1F 1B 1F 80 5A A5 3C 44] [1F 1B 1F 81 5A A5 3C 60 09] "
              "[1D 28 46 04 00 02 00 28 00]\n"
              "heat-time (PO_PRINTER_SET_DLG_HEART_TIME): [1F 68 01 C2 01 1F 68 00 C2 01]\n"
              "emulation (PO_PRINTER_SET_DLG_BIG5): [1F 1B 1F 96 53 50 5A A5 02 03 66 0D]\n"
              "sequence (PO_PRINTER_SET_DLG_OTHER): [1F 77 30 30 30 37 00 01]\n"
              "wifi (PO_PRINTER_SET_DLG_WIFI): [1F 77 04 53 68 6F 70 00 00 00 00]\n"
              "ethernet (PO_PRINTER_SET_DLG_EHTERNET): [1F 62 44 01] [1F 70 00 00 00]\n");
}

// Each bad text must fail with the given message id and a detail naming the line, followed by the
// key when a single field is at fault.
TEST(SettingsProfileText, RefusesNamingTheLine) {
    struct Case {
        std::string text;
        const char* id;
        const char* detail;
    };
    // A field counts as repeated only within one page (code-page under [vxm] and then [base] is no
    // repeat), a field before any page is unknown, 299 and 801 fall just outside the heat-time
    // range, and 99999999999 gets its own too-large id rather than a range error.
    const Case cases[] = {
        {"[colour]\n", "PO_GSTR_PROFILE_UNKNOWN_PAGE", "Line 1, [colour]"},
        {"[wifi]\nssid = \"" + std::string(256, 'a') + "\"\n", "PO_GSTR_WIFI_SSID_TOO_LONG", "Line 2, ssid"},
        {"[wifi]\nssid = x\nwep-key = \"" + std::string(256, 'k') + "\"\n", "PO_GSTR_WIFI_KEY_TOO_LONG",
         "Line 3, wep-key"},
        {"[base]\ncolour = red\n", "PO_GSTR_PROFILE_UNKNOWN_FIELD", "Line 2, colour"},
        {"code-page = CP437\n", "PO_GSTR_PROFILE_UNKNOWN_FIELD", "Line 1, code-page"},
        {"[vxm]\ncode-page = CP437\n[base]\ncode-page = CP437\nparity = odd\ncode-page = CP850\n",
         "PO_GSTR_PROFILE_REPEATED_FIELD", "Line 6, code-page"},
        {"[base]\njust words\n", "PO_GSTR_PROFILE_BAD_LINE", "Line 2"},
        {"[base\n", "PO_GSTR_PROFILE_BAD_LINE", "Line 1"},
        {"[base]\nparity = sometimes\n", "PO_GSTR_PROFILE_NOT_IN_LIST", "Line 2, parity"},
        {"[base]\ncode-page = CP\n", "PO_GSTR_PROFILE_NOT_IN_LIST", "Line 2, code-page"},
        {"[base]\nbaud-rate = #6\n", "PO_GSTR_PROFILE_NOT_IN_LIST", "Line 2, baud-rate"},
        {"[vxm]\nbaud-rate = 4800\n", "PO_GSTR_PROFILE_NOT_IN_LIST", "Line 2, baud-rate"},
        {"[base]\nbuzzer = maybe\n", "PO_GSTR_PROFILE_BAD_SWITCH", "Line 2, buzzer"},
        {"[heat-time]\nheat-time = 299\n", "PO_GSTR_HOTTIME_NUMBER_ERR", "Line 2, heat-time"},
        {"[heat-time]\nheat-time = 801\n", "PO_GSTR_HOTTIME_NUMBER_OVER_ERR", "Line 2, heat-time"},
        {"[heat-time]\nheat-time = 5e2\n", "PO_GSTR_BM_NUMBER_ERR", "Line 2, heat-time"},
        {"[black-mark]\nlength = 8192\n", "PO_GSTR_BM_NUMBER_RANGE_ERR", "Line 2, length"},
        {"[black-mark]\nwidth = -1\n", "PO_GSTR_BM_NUMBER_ERR", "Line 2, width"},
        {"[vxm]\nidle-time = 65536\n", "PO_GSTR_VXM_NUMBER_RANGE_ERR", "Line 2, idle-time"},
        {"[vxm]\npage-length = 99999999999\n", "PO_GSTR_NUMBER_TOO_LARGE", "Line 2, page-length"},
        {"[sequence]\nnumber = 65536\n", "PO_GSTR_VXM_NUMBER_RANGE_ERR", "Line 2, number"},
        {"[sequence]\ncode = \"é\"\n", "PO_GSTR_SEQUENCE_CODE_ERR", "Line 2, code"},
        {"[wifi]\nssid = \"\"\n", "PO_GSTR_WIFI_SSID_EMPTY_ERR", "Line 2, ssid"},
        {"[wifi]\nmode = AP\n", "PO_GSTR_WIFI_SSID_EMPTY_ERR", "Line 2"},
        {"[wifi]\nssid = \"a\\x00b\"\n", "PO_GSTR_TEXT_ZERO_BYTE_ERR", "Line 2, ssid"},
        {"[wifi]\nssid = \"open\n", "PO_GSTR_PROFILE_BAD_TEXT", "Line 2, ssid"},
        {"[wifi]\nssid = \"a\\q\"\n", "PO_GSTR_PROFILE_BAD_TEXT", "Line 2, ssid"},
        {"[wifi]\nssid = \"a\" b\n", "PO_GSTR_PROFILE_BAD_TEXT", "Line 2, ssid"},
        {"[wifi]\nssid = x\nwpa-key = \"\"\n", "PO_GSTR_WIFI_PSKKEY_ERR", "Line 3, wpa-key"},
        {"[vxm]\npin = \"1234\"\n", "PO_GSTR_VXM_DEV_NAME_EMPTY_ERR", "Line 2"},
        {"[vxm]\nmodel-name = \"VX\"\n", "PO_GSTR_VXM_SERIAL_EMPTY_ERR", "Line 2"},
        {"[ethernet]\nip = 10.0.0.300\n", "PO_GSTR_PROFILE_BAD_ADDRESS", "Line 2, ip"},
        {"[ethernet]\nip = 10.0.0.9\ngateway = 10.0.0.1\n", "PO_GSTR_PROFILE_PARTIAL_ADDRESS", "Line 2, subnet-mask"},
        {"[ethernet]\nmac = 1.2.3.4.5\n", "PO_GSTR_PROFILE_BAD_MAC", "Line 2, mac"},
        {"[ethernet]\nmac = 1.2.3.4.5.6.7\n", "PO_GSTR_PROFILE_BAD_MAC", "Line 2, mac"},
        {"[ethernet]\nmac = 1.2.3.4.5.256\n", "PO_GSTR_MAC_NUMBER_ERR", "Line 2, mac"},
    };
    // ASSERT stops at the first text that reads without error, so notice() is only read from a
    // failed result.
    for (const Case& c : cases) {
        const auto read = ReadProfileText(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.notice().messageId, c.id) << c.text;
        EXPECT_EQ(read.notice().detail, c.detail) << c.text;
    }
}

// Reads a leading UTF-8 byte order mark, blank and indented comment lines, #13 as a list index
// rather than a comment, and unquoted text whose trailing blanks are dropped.
TEST(SettingsProfileText, CommentsBlankLinesAndHashValuesAreNoFault) {
    const auto read = ReadProfileText(
        "\xEF\xBB\xBF# comment\n\n   # indented comment\n[base]\ncode-page = #13\n[ethernet]\n[sequence]\n"
        "code = bare text  \n");
    ASSERT_TRUE(read.ok()) << read.notice().messageId << " " << read.notice().detail;
    EXPECT_EQ(read->base->codePageRow, 13);
    EXPECT_FALSE(read->ethernet.dhcpIndex.has_value());  // an empty page holds no command
    EXPECT_EQ(read->sequence->code, "bare text");
    EXPECT_EQ(read->sequence->number, "0001");  // the page's default for what is left out
    // An empty text is an empty profile, not a fault.
    EXPECT_TRUE(ReadProfileText("").ok());
}

// A profile saved without secrets reads back fine but lists what it lacks, and it builds no pages
// until SetSecret supplies them.
TEST(SettingsProfileSecrets, AreWrittenOnlyWhenAskedFor) {
    const SettingsProfile full = FullProfile();
    const std::string omitted = WriteProfileText(full, SecretHandling::Omit);
    // Neither the secret values nor their key names may appear in the omitted text.
    for (const char* secret : {"pass", "12 34", "wpa-key =", "pin ="}) {
        EXPECT_EQ(omitted.find(secret), std::string::npos) << secret << "\n" << omitted;
    }
    auto read = ReadProfileText(omitted);
    ASSERT_TRUE(read.ok()) << read.notice().messageId;
    SettingsProfile profile = std::move(read).value();
    // The Wi-Fi key comes before the VXM pin in the list.
    EXPECT_EQ(MissingSecrets(profile), (std::vector<SecretField>{SecretField::WifiKey, SecretField::VxmPin}));
    EXPECT_FALSE(BuildProfilePages(profile).ok());  // nothing goes out without them

    SetSecret(profile, SecretField::WifiKey, full.wifi->wpaKey);
    SetSecret(profile, SecretField::VxmPin, full.vxm.deviceName->pin);
    EXPECT_TRUE(MissingSecrets(profile).empty());
    // Once both secrets are back the profile equals the full one, so Omit dropped nothing else.
    EXPECT_EQ(Describe(profile), Describe(full));

    const std::string included = WriteProfileText(full, SecretHandling::Include);
    // In the written text a quote becomes \" and a line end becomes \n inside double quotes, while
    // '#' and '=' stay as they are.
    EXPECT_NE(included.find("wpa-key = \"pass # = \\\"phrase\\\"\\n\""), std::string::npos) << included;
    EXPECT_NE(included.find("pin = \"12 34\""), std::string::npos) << included;
}

// A key is needed only for the security that sends it: WPA needs the WPA key and WEP the WEP key,
// while Open or no choice needs none, whatever the other key holds.
TEST(SettingsProfileSecrets, OnlyTheKeyTheChosenSecuritySendsIsNeeded) {
    struct Case {
        WifiSecurity security;
        const char* wpaKey;
        const char* wepKey;
        bool missing;
    };
    const Case cases[] = {
        {WifiSecurity::Open, "", "", false},        {WifiSecurity::Wpa, "", "wep", true},
        {WifiSecurity::Wpa, "wpa", "", false},      {WifiSecurity::Wep, "wpa", "", true},
        {WifiSecurity::NoneChosen, "", "k", false},
    };
    for (const Case& c : cases) {
        SettingsProfile p;
        p.wifi.emplace();
        p.wifi->ssid = "x";
        p.wifi->security = c.security;
        p.wifi->wpaKey = c.wpaKey;
        p.wifi->wepKey = c.wepKey;
        EXPECT_EQ(!MissingSecrets(p).empty(), c.missing) << static_cast<int>(c.security);
        // The key the command does not send is never written, even when asked for.
        const std::string text = WriteProfileText(p, SecretHandling::Include);
        // Open, Wep and NoneChosen must write no WPA key, and Wpa and Open must write no WEP key.
        if (c.security != WifiSecurity::Wpa) {
            EXPECT_EQ(text.find("wpa-key"), std::string::npos) << text;
        }
        if (c.security == WifiSecurity::Wpa || c.security == WifiSecurity::Open) {
            EXPECT_EQ(text.find("wep-key"), std::string::npos) << text;
        }
    }
}

// A scratch folder per test, removed afterwards.
class SettingsProfileFile : public testing::Test {
protected:
    // mkdtemp replaces XXXXXX with a unique name and creates the folder; umask 022 makes the mode
    // of new files predictable for the permission checks.
    SettingsProfileFile() {
        char pattern[] = "/tmp/kelvad-profile-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        previousMask_ = ::umask(022);
    }
    // Restores the process umask, then removes the folder with everything in it.
    ~SettingsProfileFile() override {
        ::umask(previousMask_);
        fs::remove_all(folder_);
    }
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        // Sorted so that comparisons do not depend on the order in which the folder lists its
        // entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    mode_t previousMask_ = 0;
};

// Under umask 022 a file without secrets is expected to be 0644, and a file with secrets 0600.
TEST_F(SettingsProfileFile, SecretsMakeAFileOnlyItsOwnerReads) {
    const SettingsProfile full = FullProfile();
    const fs::path open = folder_ / "shop.profile";
    const fs::path secret = folder_ / "shop-with-keys.profile";
    ASSERT_TRUE(SaveProfileFile(open, full, SecretHandling::Omit).ok());
    ASSERT_TRUE(SaveProfileFile(secret, full, SecretHandling::Include).ok());

    struct stat info {};
    ASSERT_EQ(::stat(open.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Contents(open), WriteProfileText(full, SecretHandling::Omit));

    const auto loaded = LoadProfileFile(secret);
    ASSERT_TRUE(loaded.ok()) << loaded.notice().messageId;
    EXPECT_EQ(Describe(*loaded), Describe(full));
    // Only the two saved files are in the folder, so no temporary file is left after a save.
    EXPECT_EQ(Names(), (std::vector<std::string>{"shop-with-keys.profile", "shop.profile"}));

    // Saving over a file with keys without them leaves no key behind.
    ASSERT_TRUE(SaveProfileFile(secret, full, SecretHandling::Omit).ok());
    // "pass" is the start of the WPA key in FullProfile.
    EXPECT_EQ(Contents(secret).find("pass"), std::string::npos);
}

// Three failing saves must leave the saved file and the folder as they were: one refused before
// writing, one that cannot replace a folder, and one into a missing folder.
TEST_F(SettingsProfileFile, AFailedSaveLeavesTheOldFileAndNoLitter) {
    const fs::path path = folder_ / "shop.profile";
    ASSERT_TRUE(SaveProfileFile(path, FullProfile(), SecretHandling::Omit).ok());
    const std::string before = Contents(path);

    SettingsProfile zeroByte = FullProfile();
    // The constructor that takes a length keeps the zero byte, where a plain literal would end the
    // string at it.
    zeroByte.vxm.modelName->modelName = std::string("VX\0-80", 6);
    const auto refused = SaveProfileFile(path, zeroByte, SecretHandling::Omit);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.notice().messageId, "PO_GSTR_TEXT_ZERO_BYTE_ERR");

    // A folder where the file should be: written, then not renamed over it.
    fs::create_directory(folder_ / "taken");
    const auto failed = SaveProfileFile(folder_ / "taken", FullProfile(), SecretHandling::Omit);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.notice().messageId, "PO_GSTR_PROFILE_SAVE_ERR");
    // The detail names the path that failed.
    EXPECT_NE(failed.notice().detail.find("taken"), std::string::npos) << failed.notice().detail;

    const auto missing = SaveProfileFile(folder_ / "no-such-folder" / "x.profile", FullProfile(), SecretHandling::Omit);
    EXPECT_FALSE(missing.ok());

    EXPECT_EQ(Contents(path), before);
    // Only the first file and the folder made by the test remain, so the failed writes left no
    // temporary file.
    EXPECT_EQ(Names(), (std::vector<std::string>{"shop.profile", "taken"}));
}

// Loading must fail quickly, with a fitting id, for paths that are no regular file, are too large,
// cannot be read or are badly written.
TEST_F(SettingsProfileFile, WhatIsNoProfileFileIsRefusedWithoutWaiting) {
    const fs::path fifo = folder_ / "fifo";
    // Opening a FIFO for reading blocks until a writer appears, so a loader that opened it first
    // would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = folder_ / "large.profile";
    {
        std::ofstream out(large);
        // Over 1 MiB of comment characters: the content itself would read fine, so only its size
        // can refuse it.
        out << "[base]\n" << std::string((1 << 20), '#') << "\n";
    }
    const fs::path bad = folder_ / "bad.profile";
    std::ofstream(bad) << "[base]\nparity = sometimes\n";
    struct Case {
        fs::path path;
        const char* id;
    };
    // /dev/zero never ends, so a loader that read to the end would never stop.
    const Case cases[] = {
        {folder_, "PO_GSTR_PROFILE_NOT_A_FILE"},
        {"/dev/zero", "PO_GSTR_PROFILE_NOT_A_FILE"},
        {fifo, "PO_GSTR_PROFILE_NOT_A_FILE"},
        {large, "PO_GSTR_PROFILE_TOO_LARGE"},
        {folder_ / "missing.profile", "PO_GSTR_PROFILE_READ_ERR"},
        {bad, "PO_GSTR_PROFILE_NOT_IN_LIST"},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const auto loaded = LoadProfileFile(c.path);
        // The five-second bound is what shows that no case waited.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.path;
        ASSERT_FALSE(loaded.ok()) << c.path;
        EXPECT_EQ(loaded.notice().messageId, c.id) << c.path;
    }
}

}  // namespace
}  // namespace kelvad
