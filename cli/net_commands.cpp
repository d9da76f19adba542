// net ip|mac|duplex|dhcp: the Ethernet settings page's four Set buttons.

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "common/ipv4_address.h"
#include "settings/net_command.h"

namespace kelvad::cli {

namespace {

// Dotted IPv4 text; anything else is a mistake in the command line.
Ipv4Octets AddressOption(const CliArgs& args, std::string_view name, const Ipv4Octets& fallback) {
    const auto text = args.Value(name);
    if (!text) return fallback;
    const auto octets = ParseDottedIpv4(*text);
    if (!octets) {
        args.UsageError("--" + std::string(name) + ": \"" + *text + "\" is not a dotted IPv4 address (A.B.C.D)");
        return fallback;
    }
    return *octets;
}

Result<PrinterCommand> BuildIp(const CliArgs& args) {
    const NetAddressValues defaults;
    NetAddressValues values;
    values.ip = AddressOption(args, "ip", defaults.ip);
    values.subnetMask = AddressOption(args, "subnet-mask", defaults.subnetMask);
    values.gateway = AddressOption(args, "gateway", defaults.gateway);
    return BuildIpSetCommand(values);
}

// Six decimal fields separated by '.', as the page's six MAC fields; each
// field is checked by the builder, so the messages are the page's.
Result<PrinterCommand> BuildMac(const CliArgs& args) {
    const std::string text = args.Text("mac", "0.0.0.0.0.0");
    std::array<std::string, 6> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string field = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (count < fields.size()) fields[count] = field;
        ++count;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (count != fields.size()) {
        args.UsageError("--mac: \"" + text + "\" is not six decimal bytes separated by '.' (0.17.34.51.68.255)");
        return PrinterCommand{};
    }
    return BuildMacSetCommand(fields);
}

Result<PrinterCommand> BuildDuplex(const CliArgs& args) {
    return BuildDuplexSetCommand(args.Choice("duplex-mode", kDuplexEntries, kNetDuplexDefaultIndex));
}

Result<PrinterCommand> BuildDhcp(const CliArgs& args) {
    return BuildDhcpCommand(args.Choice("dhcp", kDhcpEntries, kDhcpDefaultIndex));
}

}  // namespace

std::vector<CliCommand> NetCommands() {
    CliCommand ip;
    ip.name = "net ip";
    ip.summary = "set the fixed IP address, subnet mask and gateway (one write)";
    ip.options = {{"ip", "A.B.C.D", "IP address (default 192.168.1.87)"},
                  {"subnet-mask", "A.B.C.D", "subnet mask (default 255.255.255.0)"},
                  {"gateway", "A.B.C.D", "default gateway (default 192.168.1.1)"}};
    ip.build = BuildIp;

    CliCommand mac;
    mac.name = "net mac";
    mac.summary = "set the MAC address";
    mac.details =
        "The six bytes are decimal numbers 0-255 separated by '.', as the six MAC fields of the\n"
        "Ethernet page; an empty field is 0.";
    mac.options = {{"mac", "B1.B2.B3.B4.B5.B6", "the MAC address in decimal (default 0.0.0.0.0.0)"}};
    mac.build = BuildMac;

    CliCommand duplex;
    duplex.name = "net duplex";
    duplex.summary = "set the Ethernet duplex mode";
    duplex.options = {{"duplex-mode", "MODE", ChoiceHelp(kDuplexEntries) + "; default \"100Mbps Full Duplex\"",
                       ChoiceTexts(kDuplexEntries)}};
    duplex.build = BuildDuplex;

    CliCommand dhcp;
    dhcp.name = "net dhcp";
    dhcp.summary = "switch address assignment by DHCP on or off";
    dhcp.options = {{"dhcp", "CHOICE", ChoiceHelp(kDhcpEntries) + "; default \"Disable\"", ChoiceTexts(kDhcpEntries)}};
    dhcp.build = BuildDhcp;

    return {ip, mac, duplex, dhcp};
}

}  // namespace kelvad::cli
