#pragma once
// The --link text of kelvad-printer: which link a command goes over.
//
//   tcp://A.B.C.D[:PORT]   Ethernet link, port 9100 unless given
//   serial:DEVICE[?baud=N&data=5-8&parity=none|odd|even&stop=1|2&flow=none|xonxoff|rtscts]
//                          serial link; 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control
//                          for whatever the options leave out
//   lp:DEVICE              parallel link
//   usb[:DEVICE]           the supported USB printer that is plugged in (or the usblp node given)
//   cups:QUEUE             print-queue link, sent raw
//   file:PATH              appends the bytes to a file, or hands them to the reader of a named pipe

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/printer_link.h"
#include "link/send_job.h"
#include "link/send_piece.h"

namespace kelvad::cli {

struct LinkTarget {
    enum class Sink { Printer, File };
    Sink sink = Sink::Printer;
    LinkState state;       // for Sink::Printer
    bool findUsb = false;  // usb without a device: look for the printer when sending
    std::string filePath;  // for Sink::File
};

// The link the text names; a refusal is a mistake in the command line.
Result<LinkTarget> ParseLinkTarget(std::string_view text);

// Where a send over the link goes: a usb link without a device looks for the
// printer (refused when none is plugged in).
Result<SendTarget> ResolveSendTarget(const LinkTarget& target);

// Sends the pieces over the link as one transfer. A usb link without a device
// looks for the printer first. notify asks for "Set success" where the link
// gives it.
Outcome SendOverLink(const LinkTarget& target, std::vector<SendPiece> pieces, bool notify,
                     const TransferControl& control);

}  // namespace kelvad::cli
