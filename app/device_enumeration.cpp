/*
 * Builds the entries of the main window's port list from the system's port names. It keeps only
 * the names that IsSerialPortName or IsParallelPortName accept, adds the Ethernet entry and sorts
 * the result.
 */
#include "app/device_enumeration.h"

#include <algorithm>

#include "link/printer_link.h"

namespace kelvad {

// Placeholders until the udev and CUPS enumeration lands.
std::vector<std::string> ListPorts() { return {}; }
std::vector<std::string> ListPrintQueues() { return {}; }
bool IsSupportedPrinter(const std::string&, const std::string&) { return false; }
std::optional<std::string> FindUsbPrinter() { return std::nullopt; }

std::vector<std::string> PortListEntries(const std::vector<std::string>& ports) {
    std::vector<std::string> entries;
    for (const auto& port : ports) {
        if (IsSerialPortName(port) || IsParallelPortName(port)) entries.push_back(port);
    }
    // The Ethernet entry is added whatever the input holds, so an empty port list still gives
    // exactly one entry.
    entries.push_back(kEthernetPortText);
    // Sorted together with the ports, so the Ethernet entry takes its place by string order rather
    // than staying last.
    std::sort(entries.begin(), entries.end());
    return entries;
}

struct DeviceMonitor::Impl {};
DeviceMonitor::DeviceMonitor() = default;
DeviceMonitor::~DeviceMonitor() = default;
int DeviceMonitor::Fd() const { return -1; }
bool DeviceMonitor::TakeEvents() { return false; }

}  // namespace kelvad
