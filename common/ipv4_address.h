#pragma once
// Dotted IPv4 text, read the same way wherever an operator types an address:
// the printer IP dialog, the Ethernet settings page and the command line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvad {

// Address bytes in dotted order: the first number of "192.168.1.87" first.
using Ipv4Octets = std::array<std::uint8_t, 4>;

// Four decimal numbers of 0-255 separated by '.', nothing around them. A
// number with a leading zero ("010") is refused, as some readers take it as
// octal and would reach another host.
std::optional<Ipv4Octets> ParseDottedIpv4(std::string_view text);

// "192.168.1.50": four decimal numbers without leading zeros.
std::string DottedText(const Ipv4Octets& octets);

}  // namespace kelvad
