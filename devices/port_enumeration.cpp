#include <cstring>
#include <string_view>

#include "devices/device_enumeration.h"
#include "devices/list_order.h"
#include "devices/udev_handles.h"
#include "link/printer_link.h"

namespace kelvad {

namespace {

bool StartsWith(const char* text, std::string_view prefix) {
    return text && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// The kernel creates ttyS0..ttyS31 whether or not a UART answers behind them;
// the serial core leaves the port type at 0 (PORT_UNKNOWN) for those, which
// sysfs shows as the device's "type" attribute. Reading sysfs rather than
// asking TIOCGSERIAL keeps the listing from opening every port.
bool HasRealUart(udev_device* tty) {
    const char* type = udev_device_get_sysattr_value(tty, "type");
    return type && std::strcmp(type, "0") != 0 && type[0] != '\0';
}

// A serial port a printer can hang on: a tty with hardware behind it (the
// virtual consoles and ptys have no parent device).
bool IsHardwareSerialPort(udev_device* tty) {
    if (!udev_device_get_parent(tty)) return false;
    const char* name = udev_device_get_sysname(tty);
    if (StartsWith(name, "ttyS")) return HasRealUart(tty);
    return true;
}

void AddDeviceNode(udev_device* device, std::vector<std::string>& ports) {
    if (const char* node = udev_device_get_devnode(device)) ports.emplace_back(node);
}

}  // namespace

std::vector<std::string> ListPorts() {
    std::vector<std::string> ports;
    udev::Context context(udev_new());
    if (!context) return ports;
    // Only the names a port entry may have (IsSerialPortName).
    udev::ForEachDevice(context.get(), "tty", {"ttyS*", "ttyUSB*", "ttyACM*"}, [&](udev_device* tty) {
        if (IsHardwareSerialPort(tty)) AddDeviceNode(tty, ports);
        return true;
    });
    // The parallel printer driver files its /dev/lpN nodes under "printer".
    udev::ForEachDevice(context.get(), "printer", {"lp*"}, [&](udev_device* printer) {
        AddDeviceNode(printer, ports);
        return true;
    });
    return ports;
}

std::vector<std::string> PortListEntries(const std::vector<std::string>& ports) {
    std::vector<std::string> entries;
    for (const auto& port : ports) {
        if (IsSerialPortName(port) || IsParallelPortName(port)) entries.push_back(port);
    }
    entries.push_back(kEthernetPortText);
    SortListEntries(entries);
    return entries;
}

}  // namespace kelvad
