#pragma once
// What the main window can offer: local ports, print queues and the USB printer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/notice.h"
#include "link/cups_timeouts.h"

namespace kelvad {

// Serial and parallel port device paths that udev knows (/dev/ttyUSB0, /dev/lp0...).
std::vector<std::string> ListPorts();

// The port list as the main window shows it: the ports that IsSerialPortName or
// IsParallelPortName accept, plus "Ethernet", sorted.
std::vector<std::string> PortListEntries(const std::vector<std::string>& ports);

// The CUPS scheduler's queue names; empty when there is no server or no queue.
// Blocks while the server is slow (by default up to 3 s to connect and 10 s
// for the answer): the windows call it off the UI thread.
std::vector<std::string> ListPrintQueues();
std::vector<std::string> ListPrintQueues(const CupsTimeouts& timeouts);

// The queue names with the reason there can be none at all: libcups could not
// be loaded (PO_GSTR_CUPS_UNAVAILABLE). A scheduler that is absent or silent
// is no such reason; it only leaves the list empty.
struct PrintQueueList {
    // From a plain list too: the window's sources (and their stand-ins in
    // tests) give just names.
    PrintQueueList(std::vector<std::string> names = {}, std::optional<Notice> unavailable = std::nullopt)  // NOLINT
        : names(std::move(names)), unavailable(std::move(unavailable)) {}
    std::vector<std::string> names;
    std::optional<Notice> unavailable;
};
PrintQueueList FindPrintQueues();
PrintQueueList FindPrintQueues(const CupsTimeouts& timeouts);

// The supported USB printer: vendor 0fe6, product 811e (any case).
inline constexpr const char* kPrinterVendorId = "0fe6";
inline constexpr const char* kPrinterProductId = "811e";
bool IsSupportedPrinter(const std::string& vendorId, const std::string& productId);

// The device node (/dev/usb/lpN) of the first supported printer present.
std::optional<std::string> FindUsbPrinter();

// Watches the usb and usbmisc subsystems for devices coming and going.
class DeviceMonitor {
public:
    DeviceMonitor();
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // The descriptor to watch for readability; -1 when monitoring is unavailable.
    int Fd() const;
    // Reads what is pending; true when any device was added or removed.
    bool TakeEvents();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvad
