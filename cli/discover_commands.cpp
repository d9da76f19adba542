// discover, reboot, netparams: finding network printers and acting on one of
// them by the address or MAC under which it answered.

#include <charconv>
#include <cstdlib>
#include <ostream>

#include "cli/choice_texts.h"
#include "cli/cli_runner.h"
#include "cli/command_table.h"
#include "cli/search_setup.h"
#include "cli/text_table.h"
#include "common/ipv4_address.h"
#include "discovery/found_printer_job.h"
#include "discovery/local_address.h"
#include "discovery/printer_search.h"
#include "settings/network_parameter_command.h"

namespace kelvad::cli {

namespace {

// Wraps the text in double quotes and puts a backslash before each double quote or backslash
// inside it, so a"b\c becomes "a\"b\\c"; every other character is copied as it is.
std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The header row comes first, then one row per printer in the order of the vector, each with the
// MAC written two ways; PrintTextTable does all of the layout.
void PrintTable(std::ostream& out, const std::vector<DiscoveredPrinter>& printers) {
    std::vector<TextRow> rows = {{"MAC Address", "MAC (hex)", "IP Address", "Subnet Mask", "GateWay"}};
    for (const auto& printer : printers) {
        rows.push_back({MacToText(printer.MacAddress()), MacToHexText(printer.MacAddress()), std::string(printer.Ip()),
                        std::string(printer.SubnetMask()), std::string(printer.Gateway())});
    }
    PrintTextTable(out, rows);
}

// Each printer's object goes on a line of its own, indented by one space, with a comma before
// every object but the first, so two printers give "[\n {...},\n {...}\n]\n".
void PrintJson(std::ostream& out, const std::vector<DiscoveredPrinter>& printers) {
    out << "[";
    for (std::size_t i = 0; i < printers.size(); ++i) {
        const auto& printer = printers[i];
        out << (i ? ",\n " : "\n ") << "{\"mac\": " << JsonString(MacToText(printer.MacAddress()))
            << ", \"macHex\": " << JsonString(MacToHexText(printer.MacAddress()))
            << ", \"ip\": " << JsonString(printer.Ip()) << ", \"subnetMask\": " << JsonString(printer.SubnetMask())
            << ", \"gateway\": " << JsonString(printer.Gateway()) << "}";
    }
    // An empty list still prints a complete array, "[]" and a newline, so a script reading --json
    // output always gets JSON.
    out << (printers.empty() ? "]\n" : "\n]\n");
}

// ReadSearchSetup sets `status` and returns nothing when the options are unusable, so that status
// is passed on unchanged. A failed search returns the failure status, while a search that found
// nothing is still a success.
int RunDiscover(const CliArgs& args, CliOutput& output) {
    int status = kExitSuccess;
    auto setup = ReadSearchSetup(args, output, "discover", status);
    if (!setup) return status;
    auto found = SearchPrinters(setup->settings, setup->localAddress, setup->wait, output.cancel);
    if (!found) return ReportFailure(output, found.notice());
    // With --json the array is printed even when it is empty, and nothing goes to the error
    // stream.
    if (args.Flag("json")) {
        PrintJson(output.out, *found);
    } else if (found->empty()) {
        // This goes to the error stream so that standard output stays empty, and the status stays
        // success.
        output.err << "No printers answered.\n";
    } else {
        PrintTable(output.out, *found);
    }
    return kExitSuccess;
}

// Searches and picks the printer --printer names; nullopt after saying why.
std::optional<DiscoveredPrinter> FindNamedPrinter(const CliArgs& args, CliOutput& output, const SearchSetup& setup,
                                                  const char* command, int& status) {
    // --printer is checked before searching, so a missing name costs no network wait.
    const auto name = args.Value("printer");
    if (!name) {
        status = ReportUsage(output, "--printer IP|MAC is needed: the address or MAC that discover lists", command);
        return std::nullopt;
    }
    auto found = SearchPrinters(setup.settings, setup.localAddress, setup.wait, output.cancel);
    if (!found) {
        status = ReportFailure(output, found.notice());
        return std::nullopt;
    }
    // Only the answers of this one search are looked at, so a printer that did not reply within
    // this wait is reported as not found.
    const DiscoveredPrinter* printer = FindPrinter(*found, *name);
    if (!printer) {
        output.err << kProgramName << ": no printer answered the search as " << *name << '\n';
        status = kExitFailure;
        return std::nullopt;
    }
    // The match is returned as a copy, because `found` and the pointer into it go out of scope
    // here.
    return *printer;
}

// Under --dry-run the search has already run but only the command bytes are printed, in hex.
// Otherwise the job goes to the IP the printer answered from, over setup.tcp, while a progress
// line is shown.
int SendToFound(CliOutput& output, const DiscoveredPrinter& printer, const PrinterCommand& bytes,
                const SearchSetup& setup) {
    if (output.dryRun) {
        output.out << ToHex(bytes) << '\n';
        return kExitSuccess;
    }
    const SendJob job = FoundPrinterJob(std::string(printer.Ip()), bytes, setup.tcp);
    const Outcome sent = FoundPrinterOutcome(
        SendWithProgressLine(output, [&](const TransferControl& control) { return RunSendJob(job, control); }));
    if (!sent.ok()) return ReportFailure(output, sent.failure());
    // The verbose note goes to the error stream, so standard output carries only --dry-run's hex.
    if (output.verbose) output.err << "Sent to " << printer.Ip() << '\n';
    return kExitSuccess;
}

// Each step returns early with the status it set: the options first, then the search and match,
// then the send.
int RunReboot(const CliArgs& args, CliOutput& output) {
    int status = kExitSuccess;
    auto setup = ReadSearchSetup(args, output, "reboot", status);
    if (!setup) return status;
    auto printer = FindNamedPrinter(args, output, *setup, "reboot", status);
    if (!printer) return status;
    // The reboot command is copied out of the kFoundPrinterReboot array into a PrinterCommand of
    // its own.
    return SendToFound(output, *printer, PrinterCommand(std::begin(kFoundPrinterReboot), std::end(kFoundPrinterReboot)),
                       *setup);
}

int RunNetParams(const CliArgs& args, CliOutput& output) {
    int status = kExitSuccess;
    auto setup = ReadSearchSetup(args, output, "netparams", status);
    if (!setup) return status;

    // Every value is checked before anything goes on the network.
    NetworkParameters parameters;
    // `mac` stays empty when --mac is absent, which later keeps the MAC the printer reported.
    std::optional<MacBytes> mac;
    if (auto text = args.Value("mac")) {
        mac = ParseMacText(*text);
        if (!mac) return ReportUsage(output, "--mac: \"" + *text + "\" is not a MAC address", "netparams");
    }
    // Index 0, 1 and 2 hold --ip, --mask and --gateway, in the order of `names`; the fallbacks
    // below rely on this order.
    std::array<std::optional<Ipv4Octets>, 3> addresses;
    const char* const names[] = {"ip", "mask", "gateway"};
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (auto text = args.Value(names[i])) {
            addresses[i] = ParseDottedIpv4(*text);
            if (!addresses[i]) {
                return ReportUsage(
                    output, "--" + std::string(names[i]) + ": \"" + *text + "\" is not a dotted IPv4 address (A.B.C.D)",
                    "netparams");
            }
        }
    }
    // When --duplex is absent, the Auto Detect index is used. A bad entry is collected with the
    // other usage errors, and only the first of them is reported, before any search.
    parameters.duplexIndex = args.Choice("duplex", kDuplexEntries, kDuplexAutoDetectIndex);
    if (!args.UsageErrors().empty()) return ReportUsage(output, args.UsageErrors().front(), "netparams");

    // The search runs only once every given value has parsed.
    auto printer = FindNamedPrinter(args, output, *setup, "netparams", status);
    if (!printer) return status;
    // What is not given stays as the printer reported it.
    parameters.mac = mac.value_or(printer->MacAddress());
    // A value that was not given is sent again as the printer reported it. If that reported text
    // does not parse as dotted IPv4, zero octets are sent in its place. For example, with only
    // --mask given, the IP and gateway are sent back unchanged.
    parameters.ip = addresses[0].value_or(ParseDottedIpv4(printer->Ip()).value_or(Ipv4Octets{}));
    parameters.subnetMask = addresses[1].value_or(ParseDottedIpv4(printer->SubnetMask()).value_or(Ipv4Octets{}));
    parameters.gateway = addresses[2].value_or(ParseDottedIpv4(printer->Gateway()).value_or(Ipv4Octets{}));
    // The command goes to the address the printer answered from, even when --ip changes it.
    return SendToFound(output, *printer, NetworkParametersCommand(parameters), *setup);
}

}  // namespace

// All three commands start from the same search options; each then adds its own options and sets
// the function that runs it.
std::vector<CliCommand> DiscoverCommands() {
    CliCommand discover;
    discover.name = "discover";
    discover.summary = "find the network printers on the local network";
    discover.details =
        std::string(
            "Broadcasts the search request and lists every printer that answers within the time-out, in\n"
            "the order of their first replies: its MAC address (in the Search Printer page's decimal form\n"
            "and in hex), IP address, subnet mask and gateway. Finding none is not a failure; a failure to\n"
            "receive the replies is (status 1).\n"
            "A printer that answers more than once (the same address and MAC) is listed once, and at most\n"
            "1024 printers are listed, as many as the Search Printer page holds; the wait ends at the\n"
            "time-out however many replies keep arriving.\n"
            "Without --local the request leaves from the address the Search Printer page shows; when no\n"
            "network adapter has an IPv4 address, from any address, with a warning.\n\n") +
        kDiscoveryEnvironmentHelp;
    discover.options = SearchOptions();
    // --json is appended after the search options and is the only option discover adds.
    discover.options.push_back({"json", "", "print a JSON array instead of the table"});
    discover.run = RunDiscover;

    CliCommand reboot;
    reboot.name = "reboot";
    reboot.summary = "reboot a network printer found by the search (1C 52)";
    reboot.details =
        "Searches first, then sends the reboot command to port 9100 of the address the printer\n"
        "answered from. --dry-run searches and prints the bytes without sending them.";
    reboot.options = SearchOptions();
    // --printer is put first in reboot's options vector, ahead of the search options.
    reboot.options.insert(reboot.options.begin(), {"printer", "IP|MAC", "the printer, as discover lists it"});
    reboot.run = RunReboot;

    CliCommand netparams;
    netparams.name = "netparams";
    netparams.summary = "change a found printer's MAC, IP address, subnet mask, gateway and duplex mode";
    netparams.details =
        "Searches first and starts from the values the printer reported; the options given replace\n"
        "them. The 33-byte command goes to port 9100 of the address the printer answered from (not the\n"
        "new one). The duplex mode is not reported by the printer and is \"Auto Detect\" unless given.\n"
        "--dry-run searches and prints the bytes without sending them.";
    netparams.options = SearchOptions();
    // The new value options come before the search options, in this order; only --duplex carries a
    // list of entries, which it takes from kDuplexEntries.
    netparams.options.insert(netparams.options.begin(),
                             {{"printer", "IP|MAC", "the printer, as discover lists it"},
                              {"mac", "MAC", "new MAC address: 0-26-255-1-2-3 or 00:1A:FF:01:02:03"},
                              {"ip", "A.B.C.D", "new IP address"},
                              {"mask", "A.B.C.D", "new subnet mask"},
                              {"gateway", "A.B.C.D", "new default gateway"},
                              {"duplex", "MODE", ChoiceHelp(kDuplexEntries) + "; default \"Auto Detect\"",
                               ChoiceTexts(kDuplexEntries)}});
    netparams.run = RunNetParams;

    // The commands come back in this order: discover, reboot, netparams.
    return {discover, reboot, netparams};
}

}  // namespace kelvad::cli
