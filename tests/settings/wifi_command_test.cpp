/*
 * Checks BuildWifiCommand, which turns a WifiValues set into one packet or a refusal.
 * test::Outcome renders either result as comparable text: a packet as hex bytes and a refusal as
 * "refused" plus its message id. Rows vary the security choice, mode and list indexes, and show
 * that only the chosen security's key is read. They also show which refusal comes first, the
 * 255-byte limit on each text, and that lengths count UTF-8 bytes. A last check pins the positions
 * of texts in the list tables.
 */
#include "settings/wifi_command.h"

#include <gtest/gtest.h>

#include "tests/support/command_result.h"

namespace kelvad {
namespace {

using test::Outcome;

// Every case starts from SSID "Shop" with the given security, and all other fields keep
// WifiValues' defaults.
WifiValues Shop(WifiSecurity security) {
    WifiValues values;
    values.ssid = "Shop";
    values.security = security;
    return values;
}

TEST(WifiCommand, SecurityTable) {
    struct Case {
        const char* name;
        WifiValues values;
        const char* expected;
    };
    // Each variant copies an earlier one and changes one or two fields. For example, wpaTkip
    // differs from wpa only in wpaEncryptionIndex, so the two rows isolate that field.
    WifiValues wpa = Shop(WifiSecurity::Wpa);
    wpa.wpaKey = "pass1234";
    WifiValues wpaTkip = wpa;
    wpaTkip.wpaEncryptionIndex = 1;
    WifiValues wpa2Ap = Shop(WifiSecurity::Wpa);
    wpa2Ap.wpaTypeIndex = 1;
    wpa2Ap.wpaEncryptionIndex = 1;
    wpa2Ap.modeIndex = 1;
    wpa2Ap.wpaKey = "k2";
    WifiValues wpa2Aes = wpa2Ap;
    wpa2Aes.wpaEncryptionIndex = 0;
    WifiValues wepOpen = Shop(WifiSecurity::Wep);
    wepOpen.wepKey = "abcde";
    WifiValues wepShare = wepOpen;
    wepShare.wepTypeIndex = 1;
    // NoneChosen reads the WEP key, and its row below expects the WEP packet built with that key.
    WifiValues noneChosen = Shop(WifiSecurity::NoneChosen);
    noneChosen.wepKey = "K";
    WifiValues openAp = Shop(WifiSecurity::Open);
    openAp.modeIndex = 1;

    const Case cases[] = {
        {"open STA", Shop(WifiSecurity::Open), "1F 77 04 53 68 6F 70 00 00 00 00"},
        {"open AP", openAp, "1F 77 04 53 68 6F 70 00 00 00 01"},
        {"WPA-PSK AES", wpa, "1F 77 04 53 68 6F 70 02 01 08 70 61 73 73 31 32 33 34 00"},
        {"WPA-PSK TPIK", wpaTkip, "1F 77 04 53 68 6F 70 02 00 08 70 61 73 73 31 32 33 34 00"},
        {"WPA2-PSK TPIK AP", wpa2Ap, "1F 77 04 53 68 6F 70 03 00 02 6B 32 01"},
        {"WPA2-PSK AES AP", wpa2Aes, "1F 77 04 53 68 6F 70 03 01 02 6B 32 01"},
        {"WEP OPEN", wepOpen, "1F 77 04 53 68 6F 70 00 01 05 61 62 63 64 65 00"},
        {"WEP SHARE", wepShare, "1F 77 04 53 68 6F 70 01 00 05 61 62 63 64 65 00"},
        {"no radio chosen builds WEP", noneChosen, "1F 77 04 53 68 6F 70 00 01 01 4B 00"},
    };
    // Outcome gives one string for either result, so a single comparison covers packets and
    // refusals alike.
    for (const Case& c : cases) EXPECT_EQ(Outcome(BuildWifiCommand(c.values)), c.expected) << c.name;
}

TEST(WifiCommand, OnlyTheChosenSecuritysKeyIsRead) {
    WifiValues wpa = Shop(WifiSecurity::Wpa);
    wpa.wpaKey = "P";
    // The unused key is set to a distinct text so that any leak of it into the packet would show.
    wpa.wepKey = "WEPKEY";
    EXPECT_EQ(Outcome(BuildWifiCommand(wpa)), "1F 77 04 53 68 6F 70 02 01 01 50 00");

    WifiValues wep = Shop(WifiSecurity::Wep);
    wep.wepKey = "W";
    wep.wpaKey = "PSKKEY";
    EXPECT_EQ(Outcome(BuildWifiCommand(wep)), "1F 77 04 53 68 6F 70 00 01 01 57 00");

    // Open sends no key even when both fields hold one.
    WifiValues open = Shop(WifiSecurity::Open);
    open.wpaKey = "PSKKEY";
    open.wepKey = "WEPKEY";
    EXPECT_EQ(Outcome(BuildWifiCommand(open)), "1F 77 04 53 68 6F 70 00 00 00 00");
}

TEST(WifiCommand, RefusalsInOrder) {
    struct Case {
        const char* name;
        WifiValues values;
        const char* expected;
    };
    // An empty SSID is reported before any missing key. A key only counts for the chosen security,
    // so filling the other key does not prevent the refusal.
    WifiValues emptySsidAnything;
    emptySsidAnything.security = WifiSecurity::Wpa;
    emptySsidAnything.wpaKey = "key";
    WifiValues emptySsidNoKey;  // the SSID is checked before any key
    WifiValues wpaNoKey = Shop(WifiSecurity::Wpa);
    wpaNoKey.wepKey = "ignored";
    WifiValues wepNoKey = Shop(WifiSecurity::Wep);
    wepNoKey.wpaKey = "ignored";
    // With no security chosen, it is the WEP key that must be present.
    WifiValues noneChosenNoKey = Shop(WifiSecurity::NoneChosen);
    noneChosenNoKey.wpaKey = "ignored";

    const Case cases[] = {
        {"empty SSID", emptySsidAnything, "refused PO_GSTR_WIFI_SSID_EMPTY_ERR"},
        {"empty SSID and key", emptySsidNoKey, "refused PO_GSTR_WIFI_SSID_EMPTY_ERR"},
        {"WPA without key", wpaNoKey, "refused PO_GSTR_WIFI_PSKKEY_ERR"},
        {"WEP without key", wepNoKey, "refused PO_GSTR_WIFI_WEP_KEY_ERR"},
        {"nothing chosen, no WEP key", noneChosenNoKey, "refused PO_GSTR_WIFI_WEP_KEY_ERR"},
    };
    for (const Case& c : cases) EXPECT_EQ(Outcome(BuildWifiCommand(c.values)), c.expected) << c.name;
}

// The length bytes hold 255 at most; longer texts are refused instead of
// sending a wrong length (or writing past a buffer).
TEST(WifiCommand, TextsBeyondTheLengthByteAreRefused) {
    // 255 bytes in both texts is the largest accepted case, giving 7 + 255 + 255 bytes. Positions
    // 2 and 3 + 255 + 2 hold the two length bytes, each 0xFF, and a zero comes last.
    WifiValues values = Shop(WifiSecurity::Wpa);
    values.ssid = std::string(255, 'S');
    values.wpaKey = std::string(255, 'k');
    auto longest = BuildWifiCommand(values);
    ASSERT_TRUE(longest);
    ASSERT_EQ(longest->size(), 7u + 255 + 255);
    EXPECT_EQ((*longest)[2], 0xFF);
    EXPECT_EQ((*longest)[3 + 255 + 2], 0xFF);
    EXPECT_EQ(longest->back(), 0x00);

    // One byte past the limit is refused, and the SSID and the keys each have their own message
    // id.
    values.ssid = std::string(256, 'S');
    EXPECT_EQ(Outcome(BuildWifiCommand(values)), "refused PO_GSTR_WIFI_SSID_TOO_LONG");

    values.ssid = "Shop";
    values.wpaKey = std::string(256, 'k');
    EXPECT_EQ(Outcome(BuildWifiCommand(values)), "refused PO_GSTR_WIFI_KEY_TOO_LONG");

    values.security = WifiSecurity::Wep;
    // The WEP key hits the same limit and gets the same key refusal id as the PSK key.
    values.wepKey = std::string(300, 'w');
    EXPECT_EQ(Outcome(BuildWifiCommand(values)), "refused PO_GSTR_WIFI_KEY_TOO_LONG");
}

// Lengths count UTF-8 bytes, not characters: 128 "é" are 256 bytes.
TEST(WifiCommand, LengthsCountUtf8Bytes) {
    WifiValues values = Shop(WifiSecurity::Open);
    values.ssid = "Caf\xC3\xA9";
    // "Café" is four characters but five UTF-8 bytes, and the packet carries 05.
    EXPECT_EQ(Outcome(BuildWifiCommand(values)), "1F 77 05 43 61 66 C3 A9 00 00 00 00");

    std::string accents;
    for (int i = 0; i < 128; ++i) accents += "\xC3\xA9";
    values.ssid = accents;
    EXPECT_EQ(Outcome(BuildWifiCommand(values)), "refused PO_GSTR_WIFI_SSID_TOO_LONG");
}

TEST(WifiCommand, ListsInTheirFixedOrder) {
    // The case names above tie each index to these texts, such as wpaEncryptionIndex 1 to "TPIK".
    // These checks keep those positions fixed.
    EXPECT_EQ(kWifiModeEntries[0].text, "STA");
    EXPECT_EQ(kWifiModeEntries[1].text, "AP");
    EXPECT_EQ(kWpaTypeEntries[1].text, "WPA2-PSK");
    EXPECT_EQ(kWpaEncryptionEntries[1].text, "TPIK");
    EXPECT_EQ(kWepTypeEntries[1].text, "SHARE");
}

}  // namespace
}  // namespace kelvad
