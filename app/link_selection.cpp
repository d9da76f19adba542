/*
 * Maps the main window's link choice onto the PrinterLink record and decides whether that link may
 * be used yet. CheckLinkReady captures first, so state.link is updated even when it then refuses.
 * PortConfigTargetFor applies the same port-name tests to pick what Config Port opens.
 */
#include "app/link_selection.h"

namespace kelvad {

void CaptureLinkSelection(const LinkSelection& selection, PrinterLink& link) {
    switch (selection.radio) {
        case LinkRadio::Port:
            // The serial test comes first, so a name that both tests would accept becomes a Com
            // link.
            if (IsSerialPortName(selection.portText)) {
                link.kind = LinkKind::Com;
            } else if (IsParallelPortName(selection.portText)) {
                link.kind = LinkKind::Lpt;
            } else if (selection.portText == kEthernetPortText) {
                link.kind = LinkKind::Ethernet;
            }
            link.name = selection.portText;
            return;
        case LinkRadio::PrintQueue:
            link.kind = LinkKind::PrintQueue;
            link.name = selection.queueText;
            return;
        case LinkRadio::Usb:
            link.kind = LinkKind::Usb;
            link.name = selection.usbDevicePath;
            return;
    }
}

std::optional<Notice> CheckLinkReady(const LinkSelection& selection, LinkState& state) {
    CaptureLinkSelection(selection, state.link);
    // Only serial and Ethernet links need earlier configuration; parallel, queue and USB links
    // always reach nullopt.
    if (state.link.kind == LinkKind::Com && !state.serialPortConfig) {
        return Notice::Error("PO_GSTR_SET_COM_NEED_CONFIG");
    }
    // Any address other than kUnconfiguredIp counts as configured; its value is not checked here.
    if (state.link.kind == LinkKind::Ethernet && state.printerIpAddress == kUnconfiguredIp) {
        return Notice::Error("PO_GSTR_SET_ENET_NEED_CONFIG");
    }
    return std::nullopt;
}

// Tests in the same order as CaptureLinkSelection. Unknown text gives None, which the main window
// answers with an error box.
PortConfigTarget PortConfigTargetFor(const std::string& portText) {
    if (IsSerialPortName(portText)) return PortConfigTarget::SerialPort;
    if (IsParallelPortName(portText)) return PortConfigTarget::ParallelPort;
    if (portText == kEthernetPortText) return PortConfigTarget::PrinterIp;
    return PortConfigTarget::None;
}

}  // namespace kelvad
