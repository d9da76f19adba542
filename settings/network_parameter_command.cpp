/*
 * Builds the byte commands that set a printer's network interface, and parses the MAC fields typed
 * on the page. Each address command is a fixed head followed by the four octets, the MAC command
 * carries six bytes, and the duplex command takes its three bytes from the duplex list.
 * NetworkParametersCommand joins all five for one write. ParseMacFields turns six typed texts into
 * bytes through ParseMacField, so callers parse first and then build MacAddressCommand.
 */
#include "settings/network_parameter_command.h"

namespace kelvad {
namespace {

PrinterCommand AddressCommand(std::initializer_list<std::uint8_t> head, const Ipv4Octets& octets) {
    PrinterCommand command(head);
    command.insert(command.end(), octets.begin(), octets.end());
    return command;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

PrinterCommand IpAddressCommand(const Ipv4Octets& address) {
    return AddressCommand({0x1F, 0x69}, address);
}

PrinterCommand SubnetMaskCommand(const Ipv4Octets& mask) {
    return AddressCommand({0x1F, 0x25, 0x00}, mask);
}

PrinterCommand GatewayCommand(const Ipv4Octets& gateway) {
    return AddressCommand({0x1F, 0x25, 0x01}, gateway);
}

PrinterCommand MacAddressCommand(const MacBytes& mac) {
    PrinterCommand command{0x1F, 0x6D};
    command.insert(command.end(), mac.begin(), mac.end());
    return command;
}

PrinterCommand DuplexModeCommand(int index) {
    // An index outside the list, such as -1 from a list with nothing chosen, falls back to the
    // Auto Detect entry, which sends 00 00 00.
    if (index < 0 || index >= static_cast<int>(kDuplexEntries.size())) index = kDuplexAutoDetectIndex;
    const DuplexEntry& entry = kDuplexEntries[static_cast<std::size_t>(index)];
    return {0x1F, 0x70, entry.manual, entry.speed100, entry.fullDuplex};
}

// Duplex (5 bytes), MAC (8), IP (6), mask (7) and gateway (7) are appended in that order, 33 bytes
// in all.
PrinterCommand NetworkParametersCommand(const NetworkParameters& parameters) {
    PrinterCommand command;
    for (const PrinterCommand& part :
         {DuplexModeCommand(parameters.duplexIndex), MacAddressCommand(parameters.mac), IpAddressCommand(parameters.ip),
          SubnetMaskCommand(parameters.subnetMask), GatewayCommand(parameters.gateway)}) {
        command.insert(command.end(), part.begin(), part.end());
    }
    return command;
}

Result<std::uint8_t> ParseMacField(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // The field is read in its first three characters; blanks before the
    // number count among them, so " 123" would read as 12 there and is refused
    // rather than sent as 123.
    if (text.size() > 3) return Notice::Error("PO_GSTR_MAC_NUMBER_ERR");
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    // A field of only blanks is empty by now and reads as 0.
    if (text.empty()) return std::uint8_t{0};
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return Notice::Error("PO_GSTR_MAC_NUMBER_ERR");
        // At most three digits reach this loop, so the value stays at or below 999 and cannot
        // overflow before the range check.
        value = value * 10 + (c - '0');
    }
    if (value > 255) return Notice::Error("PO_GSTR_MAC_NUMBER_ERR");
    return static_cast<std::uint8_t>(value);
}

Result<MacBytes> ParseMacFields(const std::array<std::string, 6>& fields) {
    MacBytes mac{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto byte = ParseMacField(fields[i]);
        // Stops at the first bad field and returns its notice; the later fields are not read.
        if (!byte) return byte.notice();
        mac[i] = *byte;
    }
    return mac;
}

}  // namespace kelvad
