/*
 * Checks the network command builders: address, mask and gateway in one IP command, a DHCP switch,
 * a six-byte MAC and a duplex mode. Outcome gives either hex or "refused" followed by the notice.
 */
#include "settings/net_command.h"

#include <gtest/gtest.h>

#include "tests/support/command_result.h"

namespace kelvad {
namespace {

using test::Outcome;

TEST(NetCommand, IpSetWithDefaultsSendsAddressMaskAndGateway) {
    EXPECT_EQ(Outcome(BuildIpSetCommand({})), "1F 69 C0 A8 01 57 1F 25 00 FF FF FF 00 1F 25 01 C0 A8 01 01");
}

TEST(NetCommand, IpSetWithBlankFieldsSendsZeros) {
    NetAddressValues values;
    values.ip = {10, 1, 2, 3};
    values.subnetMask = {0, 0, 0, 0};
    values.gateway = {0, 0, 0, 0};
    EXPECT_EQ(Outcome(BuildIpSetCommand(values)), "1F 69 0A 01 02 03 1F 25 00 00 00 00 00 1F 25 01 00 00 00 00");
}

TEST(NetCommand, DhcpSendsTheListIndex) {
    EXPECT_EQ(kDhcpEntries[kDhcpDefaultIndex].text, "Disable");
    EXPECT_EQ(Outcome(BuildDhcpCommand(0)), "1F 62 44 00");
    EXPECT_EQ(Outcome(BuildDhcpCommand(1)), "1F 62 44 01");
    // The DHCP byte is the list index itself, and only 0 and 1 exist.
    EXPECT_EQ(Outcome(BuildDhcpCommand(2)), "refused No such entry in the list");
}

TEST(NetCommand, MacSet) {
    EXPECT_EQ(Outcome(BuildMacSetCommand({"0", "0", "0", "0", "0", "0"})), "1F 6D 00 00 00 00 00 00");
    EXPECT_EQ(Outcome(BuildMacSetCommand({"0", "17", "34", "51", "68", "255"})), "1F 6D 00 11 22 33 44 FF");
    // Each MAC part is decimal text, and blank parts become 00. A part over 255, or one that is
    // not a number, refuses the whole command under its message id.
    EXPECT_EQ(Outcome(BuildMacSetCommand({"", "", "", "", "", ""})), "1F 6D 00 00 00 00 00 00");
    EXPECT_EQ(Outcome(BuildMacSetCommand({"0", "0", "300", "0", "0", "0"})), "refused PO_GSTR_MAC_NUMBER_ERR");
    EXPECT_EQ(Outcome(BuildMacSetCommand({"0", "0", "0", "0", "0", "zz"})), "refused PO_GSTR_MAC_NUMBER_ERR");
}

TEST(NetCommand, DuplexSetStartsAtHundredFull) {
    EXPECT_EQ(kDuplexEntries[kNetDuplexDefaultIndex].text, "100Mbps Full Duplex");
    EXPECT_EQ(Outcome(BuildDuplexSetCommand(kNetDuplexDefaultIndex)), "1F 70 01 01 01");
    // The last duplex entry, Auto Detect at index 4, sends three zeros, and index 5 is past the
    // end.
    EXPECT_EQ(Outcome(BuildDuplexSetCommand(4)), "1F 70 00 00 00");
    EXPECT_EQ(Outcome(BuildDuplexSetCommand(5)), "refused No such entry in the list");
}

}  // namespace
}  // namespace kelvad
