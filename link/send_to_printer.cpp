#include "link/send_to_printer.h"

#include "link/parallel_port.h"
#include "link/print_queue.h"
#include "link/serial_port.h"
#include "link/tcp_channel.h"
#include "link/usb_device.h"

namespace kelvad {

Outcome SendToPrinter(const LinkState& state, ByteView bytes, bool notify) {
    switch (state.link.kind) {
        case LinkKind::Com: return WriteSerialPort(state.link.name, state.serialPortConfig, bytes, notify);
        case LinkKind::Lpt: return WriteParallelPort(state.link.name, bytes, notify);
        case LinkKind::Ethernet: return SendOverEthernet(state.printerIpAddress, state.tcp, bytes, notify);
        case LinkKind::Usb: return WriteUsbDevice(state.link.name, bytes, notify);
        case LinkKind::PrintQueue: return WritePrintQueue(state.link.name, bytes, notify);
    }
    return Outcome{};  // an unknown kind fails without a message
}

}  // namespace kelvad
