#include "discovery/found_printer_send.h"

#include "link/send_to_printer.h"

namespace kelvad {

Outcome SendToFoundPrinter(const std::string& address, ByteView bytes, const TcpSettings& tcp) {
    LinkState state;
    state.link = {LinkKind::Ethernet, kEthernetPortText};
    state.printerIpAddress = address;
    state.tcp = tcp;
    Outcome outcome = SendToPrinter(state, bytes, false);
    if (outcome.ok) return Outcome::Success();
    // The page's own message; the link's reason stays as detail.
    return Outcome::Failure(
        Notice::Error("PO_GSTR_SEND_TCP_DATA_ERROR", outcome.notice ? outcome.notice->detail : std::string()));
}

}  // namespace kelvad
