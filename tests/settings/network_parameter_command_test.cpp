/*
 * Checks the byte commands built for a printer's network settings: each address becomes a fixed
 * two-byte prefix followed by its octets, and the duplex choice becomes a five-byte command taken
 * from a table. It also checks how typed MAC fields are parsed. Each field becomes a byte or a
 * refusal notice, and six fields make a MAC address or one refusal. NetworkParametersCommand joins
 * all five commands in a fixed order.
 */
#include "settings/network_parameter_command.h"

#include <gtest/gtest.h>

namespace kelvad {
namespace {

TEST(NetworkParameterCommand, AddressCommandsSendOctetsInDottedOrder) {
    EXPECT_EQ(ToHex(IpAddressCommand({192, 168, 1, 87})), "1F 69 C0 A8 01 57");
    EXPECT_EQ(ToHex(SubnetMaskCommand({255, 255, 255, 0})), "1F 25 00 FF FF FF 00");
    EXPECT_EQ(ToHex(GatewayCommand({10, 0, 0, 254})), "1F 25 01 0A 00 00 FE");
    // An all-zero address is still sent in full rather than dropped.
    EXPECT_EQ(ToHex(IpAddressCommand({0, 0, 0, 0})), "1F 69 00 00 00 00");
}

TEST(NetworkParameterCommand, MacCommandSendsSixBytesInFieldOrder) {
    EXPECT_EQ(ToHex(MacAddressCommand({0, 0, 0, 0, 0, 0})), "1F 6D 00 00 00 00 00 00");
    EXPECT_EQ(ToHex(MacAddressCommand({0, 17, 34, 51, 68, 255})), "1F 6D 00 11 22 33 44 FF");
}

TEST(NetworkParameterCommand, DuplexTableRows) {
    struct Row {
        int index;
        const char* text;
        const char* bytes;
    };
    const Row rows[] = {
        {0, "100Mbps Full Duplex", "1F 70 01 01 01"}, {1, "100Mbps Half Duplex", "1F 70 01 01 00"},
        {2, "10Mbps Full Duplex", "1F 70 01 00 01"},  {3, "10Mbps Half Duplex", "1F 70 01 00 00"},
        {4, "Auto Detect", "1F 70 00 00 00"},
    };
    // The table must have exactly the five rows listed, so adding an entry fails here until a row
    // is added.
    ASSERT_EQ(kDuplexEntries.size(), std::size(rows));
    for (const Row& row : rows) {
        EXPECT_EQ(kDuplexEntries[static_cast<std::size_t>(row.index)].text, row.text);
        EXPECT_EQ(ToHex(DuplexModeCommand(row.index)), row.bytes) << row.text;
    }
    // kDuplexAutoDetectIndex must point at the row whose text is Auto Detect, which is index 4 in
    // this table.
    EXPECT_EQ(kDuplexEntries[kDuplexAutoDetectIndex].text, "Auto Detect");
}

TEST(NetworkParameterCommand, NoDuplexEntryChosenSendsAutoDetection) {
    // Both -1 (no entry chosen) and 5 (one past the last of indexes 0 to 4) fall back to the same
    // bytes as the Auto Detect row.
    EXPECT_EQ(ToHex(DuplexModeCommand(-1)), "1F 70 00 00 00");
    EXPECT_EQ(ToHex(DuplexModeCommand(5)), "1F 70 00 00 00");
}

TEST(MacField, AcceptsDecimalBytesAndEmpty) {
    struct Case {
        const char* text;
        int value;
    };
    // Blanks around the digits are ignored, leading zeros are allowed ("007" gives 7), and an
    // empty or all-blank field counts as 0.
    const Case cases[] = {{"", 0},    {"0", 0},   {"255", 255},    {"007", 7},  {"17", 17},   {" 12 ", 12},
                          {"\t9", 9}, {"   ", 0}, {"255   ", 255}, {" 1\t", 1}, {"      ", 0}};
    for (const Case& c : cases) {
        auto byte = ParseMacField(c.text);
        ASSERT_TRUE(byte) << '"' << c.text << '"';
        EXPECT_EQ(*byte, c.value) << '"' << c.text << '"';
    }
}

// What used to go out as some other byte (300 as 44, "1234" as 123, letters
// as 0) is refused now.
TEST(MacField, RefusesWhatIsNotAByte) {
    // Blanks before a number push it past the three characters that are read:
    // " 123" reads as 12, "  12" as 1, "\t200" as 20.
    for (const char* text :
         {"300", "256", "1234", "0255", "AB", "1a", "-1", "+5", "1 2", "12.", "0x1", " 123", "  12", "\t200"}) {
        // A refused field yields no byte, and its notice carries the message id shown to the
        // operator.
        auto byte = ParseMacField(text);
        ASSERT_FALSE(byte) << '"' << text << '"';
        EXPECT_EQ(byte.notice().messageId, "PO_GSTR_MAC_NUMBER_ERR") << '"' << text << '"';
    }
}

TEST(MacField, SixFieldsRefusedAtTheFirstBadOne) {
    // An empty third field is accepted as 0, so the third byte sent is 00.
    auto mac = ParseMacFields({"0", "17", "", "51", "68", "255"});
    ASSERT_TRUE(mac);
    EXPECT_EQ(ToHex(MacAddressCommand(*mac)), "1F 6D 00 11 00 33 44 FF");

    // A single out-of-range field, here 300 in the last place, refuses the whole address with the
    // same notice a single field gives.
    auto refused = ParseMacFields({"0", "0", "0", "0", "0", "300"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.notice().messageId, "PO_GSTR_MAC_NUMBER_ERR");
}

// The lengths add up as 5 (duplex) + 8 (MAC) + 6 (IP) + 7 (mask) + 7 (gateway) = 33 bytes, always
// in that order.
TEST(NetworkParameterCommand, AllFiveInOneWriteOf33Bytes) {
    NetworkParameters parameters;
    parameters.mac = {0, 26, 255, 1, 2, 3};
    parameters.ip = {192, 168, 1, 50};
    parameters.subnetMask = {255, 255, 255, 0};
    parameters.gateway = {192, 168, 1, 1};
    // duplexIndex is never set here, so the default gives the Auto Detect bytes.
    EXPECT_EQ(ToHex(NetworkParametersCommand(parameters)),
              "1F 70 00 00 00 "
              "1F 6D 00 1A FF 01 02 03 "
              "1F 69 C0 A8 01 32 "
              "1F 25 00 FF FF FF 00 "
              "1F 25 01 C0 A8 01 01");
    parameters.duplexIndex = 1;
    // 14 characters is exactly the first five bytes as hex: five pairs plus four spaces. Index 1
    // selects the 100Mbps Half Duplex row.
    EXPECT_EQ(ToHex(NetworkParametersCommand(parameters)).substr(0, 14), "1F 70 01 01 00");
}

}  // namespace
}  // namespace kelvad
