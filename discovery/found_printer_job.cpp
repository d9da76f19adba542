/*
 * Wraps a found printer's command in a one-piece TCP send job, and turns that job's outcome into
 * the network pages' message: success is silent, a cancel is kept and a failure is relabelled.
 */
#include "discovery/found_printer_job.h"

#include <utility>

namespace kelvad {

SendJob FoundPrinterJob(std::string address, PrinterCommand bytes, const TcpSettings& tcp) {
    return SendJob{TcpTarget{std::move(address), tcp}, {SendPiece::Bytes(std::move(bytes))}, false};
}

Outcome FoundPrinterOutcome(const Outcome& sent) {
    if (sent.ok()) return Outcome::Success();
    if (IsCancelled(sent)) return sent;
    return Outcome::Failure(
        Notice::Error("PO_GSTR_SEND_TCP_DATA_ERROR", sent.failure().detail));
}

}  // namespace kelvad
