#include "link/send_job.h"

#include "link/parallel_port.h"
#include "link/print_queue.h"
#include "link/tcp_channel.h"

namespace kelvad {

namespace {

Outcome SendOverLink(const LinkState& state, const SendJob& job, SendSource& source, const TransferControl& control) {
    const bool notify = job.notify;
    switch (state.link.kind) {
        case LinkKind::Com:
            return WriteSerialPort(state.link.name, state.serialPortConfig, source, notify, control,
                                   job.timeouts.serialMargin);
        case LinkKind::Lpt: return WriteParallelPort(state.link.name, source, notify, control);
        case LinkKind::Ethernet: return SendOverTcp(state.printerIpAddress, state.tcp, source, notify, control);
        case LinkKind::Usb: return WriteUsbDevice(state.link.name, source, notify, control, job.timeouts.usb);
        case LinkKind::PrintQueue: return WritePrintQueue(state.link.name, source, notify, control, job.timeouts.cups);
    }
    return Outcome{};  // an unknown kind fails without a message
}

}  // namespace

Outcome RunSendJob(const SendJob& job, const TransferControl& control) {
    if (control.Cancelled()) return Outcome::Failure(CancelledNotice());
    SendSource source(job.pieces);
    if (auto refused = source.Open()) return Outcome::Failure(std::move(*refused));
    if (const auto* state = std::get_if<LinkState>(&job.target)) return SendOverLink(*state, job, source, control);
    if (const auto* tcp = std::get_if<TcpTarget>(&job.target)) {
        return SendOverTcp(tcp->address, tcp->settings, source, job.notify, control);
    }
    return AppendToFile(std::get<FileTarget>(job.target), source, control);
}

}  // namespace kelvad
