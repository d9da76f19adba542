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
#include "link/cups_timeouts.h"
#include "link/file_sink.h"
#include "link/printer_link.h"
#include "link/send_piece.h"
#include "link/serial_port.h"
#include "link/usb_device.h"

namespace kelvad {

// A printer's raw TCP port at an address of its own, outside the chosen link
// (a printer found by the network search).
struct TcpTarget {
    std::string address;  // dotted IPv4
    TcpSettings settings;
};

// The link chosen in the main window, a network printer, or a file.
using SendTarget = std::variant<LinkState, TcpTarget, FileTarget>;

// How long each link waits for a printer that takes nothing, counted from the
// last byte it took. The defaults are the program's; tests shorten them. (TCP
// takes its own from TcpSettings, the parallel port from the machine settings.)
struct LinkTimeouts {
    std::chrono::milliseconds serialMargin = kSerialWriteMargin;
    UsbWriteLimits usb;
    CupsTimeouts cups;
};

struct SendJob {
    SendTarget target;
    std::vector<SendPiece> pieces;
    bool notify = false;  // "Set success" on success, where the link gives one
    LinkTimeouts timeouts{};
};

// Sends every piece in order as one transfer. Progress is bytes taken by the
// link of the total (0 when a piece's size is unknown), reaching the total
// exactly once. The outcome is the link's own (its failure messages, "Set
// success" with notify); a file piece that cannot be read or has not its exact
// length fails with its piece's notice (before anything is sent when that can
// be known from its size); a cancel stops the transfer within a second on
// every link, closes what was opened and reports "Cancelled", never success.
Outcome RunSendJob(const SendJob& job, const TransferControl& control = {});

}  // namespace kelvad
