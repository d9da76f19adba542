#pragma once
// The commands that set a printer's network interface: IP address, subnet
// mask, default gateway, MAC address and Ethernet duplex mode. The Ethernet
// settings page sends them over the chosen link, the network parameter dialog
// by TCP to a printer found by the search.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/ipv4_address.h"
#include "common/result.h"

namespace kelvad {

using MacBytes = std::array<std::uint8_t, 6>;

// 1F 69 a1 a2 a3 a4
PrinterCommand IpAddressCommand(const Ipv4Octets& address);
// 1F 25 00 m1 m2 m3 m4
PrinterCommand SubnetMaskCommand(const Ipv4Octets& mask);
// 1F 25 01 g1 g2 g3 g4
PrinterCommand GatewayCommand(const Ipv4Octets& gateway);
// 1F 6D b1 b2 b3 b4 b5 b6
PrinterCommand MacAddressCommand(const MacBytes& mac);

// One entry of the duplex list: its fixed English text and the three bytes it
// sends (manual 1 / auto 0, 100 Mbit/s 1 / 10 Mbit/s 0, full 1 / half 0).
struct DuplexEntry {
    std::string_view text;
    std::uint8_t manual;
    std::uint8_t speed100;
    std::uint8_t fullDuplex;
};

// The duplex list, always in this order.
inline constexpr std::array<DuplexEntry, 5> kDuplexEntries{{
    {"100Mbps Full Duplex", 0x01, 0x01, 0x01},
    {"100Mbps Half Duplex", 0x01, 0x01, 0x00},
    {"10Mbps Full Duplex", 0x01, 0x00, 0x01},
    {"10Mbps Half Duplex", 0x01, 0x00, 0x00},
    {"Auto Detect", 0x00, 0x00, 0x00},
}};
inline constexpr int kDuplexAutoDetectIndex = 4;

// 1F 70 x y z for the entry at `index`; an index outside the list (no entry
// chosen) sends auto detection, 00 00 00.
PrinterCommand DuplexModeCommand(int index);

// Everything the network parameter dialog sets, in one write of 33 bytes:
// duplex mode, MAC address, IP address, subnet mask, default gateway.
struct NetworkParameters {
    int duplexIndex = kDuplexAutoDetectIndex;
    MacBytes mac{};
    Ipv4Octets ip{};
    Ipv4Octets subnetMask{};
    Ipv4Octets gateway{};
};
PrinterCommand NetworkParametersCommand(const NetworkParameters& parameters);

// One MAC byte as the operator typed it: a decimal number from 0 to 255 that,
// with any blanks before it, fits in the first three characters; blanks after
// it are allowed and an empty field reads as 0. Anything else (letters, a
// sign, 300, four digits, " 123") is refused with PO_GSTR_MAC_NUMBER_ERR
// rather than sent as some other byte than the field's text reads.
Result<std::uint8_t> ParseMacField(std::string_view text);

// The six fields in order, refused at the first field that is not a byte.
Result<MacBytes> ParseMacFields(const std::array<std::string, 6>& fields);

}  // namespace kelvad
