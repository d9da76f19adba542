#pragma once
// One open link to a printer, whatever its kind: the bytes of a send go out,
// answers come back within a deadline, and success waits until the printer
// (or, for a print queue, the scheduler) has confirmed every byte.
//
//   auto opened = OpenTransport(target, timeouts, control);
//   if (!opened) return Outcome::Failure(opened.notice());
//   Transport& link = *opened.value();
//   Outcome sent = link.Write(source, control);        // progress: what the printer took
//   if (sent.ok()) sent = link.ConfirmDelivery(control);  // reports the total only here
//   std::uint8_t answer[8];
//   auto got = link.Read(answer, Clock::now() + 500ms, control);  // after a request
//   link.Close();
//
// A transport serves one send or one exchange and is closed afterwards; two
// transports to the same printer are never open at once from this program.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "common/notice.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/cups_timeouts.h"
#include "link/file_sink.h"
#include "link/printer_link.h"
#include "link/send_source.h"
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

// What a read brought: bytes (count > 0), the printer's orderly end of its
// side (closed), or nothing before the deadline (count 0, not closed).
struct ReadResult {
    std::size_t count = 0;
    bool closed = false;
};

class Transport {
public:
    virtual ~Transport() = default;

    // Writes everything `source` yields. Progress is what the printer took
    // (TCP: acknowledged; elsewhere: what the driver accepted), never the
    // total: ConfirmDelivery reports that. Fails with the link's own message
    // ("Set fail" and why, "Write usb printer fail", ...), the source's fault,
    // or "Cancelled"; the stall time-out counts from the last byte taken.
    virtual Outcome Write(SendSource& source, const TransferControl& control) = 0;

    // Waits until the printer has every byte written so far, then reports the
    // total. A printer that resets, closes or stalls before that fails, with
    // how much it took.
    virtual Outcome ConfirmDelivery(const TransferControl& control) = 0;

    // Reads what the printer sent into `into`, waiting at most until
    // `deadline`; at once with what is there. A link that cannot read (a
    // print queue, a file) fails with why.
    virtual Result<ReadResult> Read(std::span<std::uint8_t> into, std::chrono::steady_clock::time_point deadline,
                                    const TransferControl& control) = 0;

    // Releases the link; a failure that the system reports only on close (a
    // file on NFS) fails the send. Called by the destructor when not before.
    virtual Outcome Close() = 0;

    // The message a failed write of this link is shown with (for the failures
    // of Read and Close).
    virtual const char* FailureMessageId() const { return "PO_GSTR_SET_FAIL"; }
    // Whether a send that asked for it ends with "Set success" (the serial,
    // parallel and Ethernet links); the others report failures only.
    virtual bool GivesSuccessBox() const { return true; }
};

// Opens the link `target` names, bounded by `timeouts` and cancellable: "Open
// com fail", "You need Configure com port first", "Open lpt fail", "Open usb
// printer fail", "Open printer fail", "Start doc fail", "Set fail" (TCP:
// refused, unreachable, timed out; a file that cannot be opened),
// "Cancelled".
Result<std::unique_ptr<Transport>> OpenTransport(const SendTarget& target, const LinkTimeouts& timeouts,
                                                 const TransferControl& control);

}  // namespace kelvad
