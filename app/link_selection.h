#pragma once
// What the main window's radio buttons and lists say about the link, turned
// into the link record and the refusal (if any) that keeps a dialog closed.

#include <optional>
#include <string>

#include "common/notice.h"
#include "link/printer_link.h"

namespace kelvad {

enum class LinkRadio { Usb, Port, PrintQueue };

// The operator's choice as the main window shows it at the moment of asking.
struct LinkSelection {
    LinkRadio radio = LinkRadio::Port;
    std::string portText;       // current text of the port list
    std::string queueText;      // current text of the print-queue list (may be empty)
    std::string usbDevicePath;  // the device node the last USB search found (may be stale)
};

// Copies the choice into `link`. A port text that is neither a serial nor a
// parallel port nor "Ethernet" keeps the previous kind; the name is copied in
// every case.
void CaptureLinkSelection(const LinkSelection& selection, PrinterLink& link);

// Captures the choice into state.link, then says why the link cannot work yet:
// a serial port that was never configured, or the Ethernet link without a
// printer address. nullopt when the link is ready.
std::optional<Notice> CheckLinkReady(const LinkSelection& selection, LinkState& state);

// What "Config Port" does with the port list's current entry.
enum class PortConfigTarget { SerialPort, ParallelPort, PrinterIp, None };
PortConfigTarget PortConfigTargetFor(const std::string& portText);

}  // namespace kelvad
