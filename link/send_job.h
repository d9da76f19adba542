#pragma once
// One send to a printer as a value: where it goes, what it sends (bytes in
// memory and files streamed in chunks, all as ONE transfer: one connection,
// one print job, one open of the device), whether success is to be confirmed.
// RunSendJob does it with progress and cancel; it blocks, so the windows run
// it off the UI thread.
//
//   Firmware: {header bytes, file of exactly N bytes}:
//     SendJob job{state, {SendPiece::Bytes(header),
//                         SendPiece::File(path, N, Notice::Error("PO_GSTR_INVALID_FIRMWARE"))}, true};
//   Logos: several memory pieces, sent as one transfer.
//   Network pages: SendJob{TcpTarget{address, settings}, pieces, false}.

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "common/notice.h"
#include "common/transfer.h"
#include "link/printer_link.h"
#include "link/send_piece.h"
#include "link/transport.h"

namespace kelvad {

struct SendJob {
    SendTarget target;
    std::vector<SendPiece> pieces;
    bool notify = false;  // "Set success" on success, where the link gives one
    LinkTimeouts timeouts{};
};

// The chosen link of that kind and name, with the other values at their defaults.
LinkState LinkOf(LinkKind kind, std::string name, std::optional<SerialPortConfig> serialPortConfig = std::nullopt);

// Sends every piece in order as one transfer over the target's transport and
// confirms delivery. Progress is what the printer took of the total (0 when a
// piece's size is unknown), reaching the total exactly once, when the printer
// confirmed every byte. The outcome is the link's own (its failure messages,
// "Set success" with notify after that confirmation); a file piece that
// cannot be read or has not its exact length fails with its piece's notice
// (before anything is sent when that can be known from its size); a cancel
// ends every wait at once, closes what was opened and reports "Cancelled",
// never success.
Outcome RunSendJob(const SendJob& job, const TransferControl& control = {});

}  // namespace kelvad
