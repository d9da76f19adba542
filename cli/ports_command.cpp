// ports: what the main window offers as links, with the --link text for each.

#include <ostream>

#include "cli/cli_runner.h"
#include "cli/command_table.h"
#include "devices/device_enumeration.h"
#include "link/cups_library.h"
#include "link/printer_link.h"

namespace kelvad::cli {

namespace {

// Ethernet has no address of its own, so its link shows the A.B.C.D placeholder for the operator
// to fill in; any port that is neither Ethernet nor parallel is taken as serial.
std::string LinkFor(const std::string& port) {
    if (port == kEthernetPortText) return "tcp://A.B.C.D";
    if (IsParallelPortName(port)) return "lp:" + PortDeviceName(port);
    return "serial:" + PortDeviceName(port);
}

// Pads each entry to the longest one in the section so the --link columns line up; an empty
// section prints "(none)" and the loop then writes nothing.
void Section(std::ostream& out, const char* title, const std::vector<std::pair<std::string, std::string>>& rows) {
    out << title << '\n';
    if (rows.empty()) out << "  (none)\n";
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    for (const auto& [entry, link] : rows) {
        out << "  " << entry << std::string(width - entry.size(), ' ') << "  --link " << link << '\n';
    }
}

// Prints the sections in the main window's order: ports from the device enumeration, then print
// queues from the CUPS lookup, then at most one USB printer. Returns success even when no queue
// could be listed.
int RunPorts(const CliArgs&, CliOutput& output) {
    std::vector<std::pair<std::string, std::string>> ports, queues, usb;
    for (const auto& port : PortListEntries(ListPorts())) ports.emplace_back(port, LinkFor(port));
    const PrintQueueList found = FindPrintQueues();
    for (const auto& queue : found.names) queues.emplace_back(queue, "cups:" + queue);
    // The other links are listed all the same; this says why no queue is.
    if (found.unavailable) {
        output.err << kProgramName << ": " << CupsUnavailableLine(*found.unavailable) << '\n';
    }
    // The found device is shown but linked as plain "usb", so each send looks for the printer
    // again.
    if (auto device = FindUsbPrinter()) usb.emplace_back(*device, "usb");
    Section(output.out, "Port:", ports);
    Section(output.out, "Printer Driver:", queues);
    Section(output.out, "USB:", usb);
    return kExitSuccess;
}

}  // namespace

std::vector<CliCommand> PortsCommands() {
    CliCommand ports;
    ports.name = "ports";
    ports.summary = "list the ports, print queues and USB printer that can be reached";
    ports.details =
        "Lists what the main window offers, each with the --link text that reaches it: the serial and\n"
        "parallel ports and \"Ethernet\", the CUPS queues, and the supported USB printer when it is\n"
        "plugged in.";
    ports.run = RunPorts;
    return {ports};
}

}  // namespace kelvad::cli
