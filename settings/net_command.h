#pragma once
// The commands of the Ethernet settings page: fixed address (IP, subnet mask,
// gateway in one write), DHCP on or off, MAC address and duplex mode.

#include <array>
#include <string>

#include "common/bytes.h"
#include "common/choice_list.h"
#include "common/result.h"
#include "settings/network_parameter_command.h"

namespace kelvad {

struct NetAddressValues {
    Ipv4Octets ip{192, 168, 1, 87};
    Ipv4Octets subnetMask{255, 255, 255, 0};
    Ipv4Octets gateway{192, 168, 1, 1};
};

// The printer's raw-printing port, shown on the page only; no command carries it.
inline constexpr const char* kNetRawPortText = "9100";

inline constexpr std::array<ChoiceEntry, 2> kDhcpEntries{{{"Disable", 0x00}, {"Enable", 0x01}}};
inline constexpr int kDhcpDefaultIndex = 0;

// Unlike the network parameter dialog, this page starts at "100Mbps Full Duplex".
inline constexpr int kNetDuplexDefaultIndex = 0;

// The MAC fields start at "0" each.
inline constexpr const char* kMacFieldDefault = "0";

// IP address, subnet mask and gateway commands back to back (20 bytes).
Result<PrinterCommand> BuildIpSetCommand(const NetAddressValues& values);
// 1F 62 44 n, n the index of the DHCP list.
Result<PrinterCommand> BuildDhcpCommand(int dhcpIndex);
// The MAC address command from the six fields as typed.
Result<PrinterCommand> BuildMacSetCommand(const std::array<std::string, 6>& fields);
// The duplex mode command for the list's entry.
Result<PrinterCommand> BuildDuplexSetCommand(int duplexIndex);

}  // namespace kelvad
