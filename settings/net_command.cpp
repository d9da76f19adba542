/*
 * Builds the Ethernet page's commands from values the page has read. The byte layouts come from
 * the network parameter commands, and list indexes are checked first.
 */
#include "settings/net_command.h"

namespace kelvad {

// Never refused: the IP, mask and gateway commands are joined in that order.
Result<PrinterCommand> BuildIpSetCommand(const NetAddressValues& values) {
    PrinterCommand command = IpAddressCommand(values.ip);
    const PrinterCommand mask = SubnetMaskCommand(values.subnetMask);
    const PrinterCommand gateway = GatewayCommand(values.gateway);
    command.insert(command.end(), mask.begin(), mask.end());
    command.insert(command.end(), gateway.begin(), gateway.end());
    return command;
}

Result<PrinterCommand> BuildDhcpCommand(int dhcpIndex) {
    // Sends the entry's byte, 00 or 01, which for this list equals the index.
    auto n = ChoiceValue(kDhcpEntries, dhcpIndex);
    if (!n) return n.notice();
    return PrinterCommand{0x1F, 0x62, 0x44, *n};
}

Result<PrinterCommand> BuildMacSetCommand(const std::array<std::string, 6>& fields) {
    auto mac = ParseMacFields(fields);
    if (!mac) return mac.notice();
    return MacAddressCommand(*mac);
}

Result<PrinterCommand> BuildDuplexSetCommand(int duplexIndex) {
    // DuplexModeCommand receives the index itself, not an entry's byte, so the range is checked
    // here.
    if (duplexIndex < 0 || duplexIndex >= static_cast<int>(kDuplexEntries.size())) {
        return Notice::Literal("No such entry in the list");
    }
    return DuplexModeCommand(duplexIndex);
}

}  // namespace kelvad
