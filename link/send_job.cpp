/*
 * Opens a transport for a send target and drives one send job through it. OpenTransport picks the
 * transport from the target variant: a LinkState goes to the opener for its link kind, a TcpTarget
 * connects directly, and any other target is taken as a FileTarget. RunSendJob opens the source
 * before the transport, writes, confirms delivery only after a good write, then always closes the
 * link, reporting a write or confirm failure ahead of a close failure.
 */
#include "link/send_job.h"

#include "link/parallel_port.h"
#include "link/print_queue.h"
#include "link/serial_port.h"
#include "link/tcp_channel.h"
#include "link/usb_device.h"

namespace kelvad {

namespace {

// Turns a result holding a concrete transport into one holding the Transport base and passes a
// failure notice through unchanged, so the TCP branches can share a return type with the other
// openers.
template <class Concrete>
Result<std::unique_ptr<Transport>> AsTransport(Result<std::unique_ptr<Concrete>> opened) {
    if (!opened) return opened.notice();
    return std::unique_ptr<Transport>(std::move(opened).value());
}

Result<std::unique_ptr<Transport>> OpenChosenLink(const LinkState& state, const LinkTimeouts& timeouts,
                                                  const TransferControl& control) {
    switch (state.link.kind) {
        case LinkKind::Com: return OpenSerialTransport(state.link.name, state.serialPortConfig, timeouts.serialMargin);
        case LinkKind::Lpt: return OpenParallelTransport(state.link.name);
        case LinkKind::Ethernet:
            return AsTransport(TcpTransport::Connect(state.printerIpAddress, state.tcp, control));
        case LinkKind::Usb: return OpenUsbTransport(state.link.name, timeouts.usb);
        case LinkKind::PrintQueue: return OpenPrintQueueTransport(state.link.name, timeouts.cups, control);
    }
    // Reached only when the kind holds none of the five values the switch lists.
    return Notice::Error("PO_GSTR_SET_FAIL", "unknown link kind");
}

}  // namespace

LinkState LinkOf(LinkKind kind, std::string name, std::optional<SerialPortConfig> serialPortConfig) {
    LinkState state;
    state.link = PrinterLink{kind, std::move(name)};
    state.serialPortConfig = std::move(serialPortConfig);
    return state;
}

Result<std::unique_ptr<Transport>> OpenTransport(const SendTarget& target, const LinkTimeouts& timeouts,
                                                 const TransferControl& control) {
    // Checked before anything opens, so a job cancelled before it starts touches no device.
    if (control.Cancelled()) return CancelledNotice();
    if (const auto* state = std::get_if<LinkState>(&target)) return OpenChosenLink(*state, timeouts, control);
    if (const auto* tcp = std::get_if<TcpTarget>(&target)) {
        return AsTransport(TcpTransport::Connect(tcp->address, tcp->settings, control));
    }
    // Neither of the two earlier alternatives matched, so the target is read as a FileTarget.
    return OpenFileTransport(std::get<FileTarget>(target), control);
}

Outcome RunSendJob(const SendJob& job, const TransferControl& control) {
    if (control.Cancelled()) return Outcome::Failure(CancelledNotice());
    SendSource source(job.pieces);
    // The source opens first so that a missing file or a known wrong length fails before any
    // connection to the printer exists.
    if (auto refused = source.Open()) return Outcome::Failure(std::move(*refused));
    auto opened = OpenTransport(job.target, job.timeouts, control);
    if (!opened) return Outcome::Failure(opened.notice());
    Transport& link = *opened.value();
    Outcome sent = link.Write(source, control);
    // Delivery is confirmed only after every byte was written, and its outcome replaces the
    // write's.
    if (sent.ok()) sent = link.ConfirmDelivery(control);
    // Close runs on every path once the link is open, even after a failed write or confirm, and
    // its result is kept for later.
    const Outcome closed = link.Close();
    if (!sent.ok()) return sent;
    if (!closed.ok()) return closed;
    // With notify set but a link whose GivesSuccessBox is false, the result is a plain success
    // with no notice.
    return job.notify && link.GivesSuccessBox() ? Outcome::Success(Notice::SetSuccess()) : Outcome::Success();
}

}  // namespace kelvad
