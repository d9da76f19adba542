#pragma once
// Asking a printer for its status over any link that reads: the four
// real-time requests go out in one write, and the four answer bytes must come
// back within a short wait. The request is a send of its own: callers never
// interleave it with another send to the same printer.

#include <chrono>
#include <optional>

#include "common/result.h"
#include "common/transfer.h"
#include "link/transport.h"
#include "status/printer_status.h"

namespace kelvad {

// Long enough for a printer busy printing a line (they answer real-time
// requests between lines), short enough that a fleet's report stays quick.
inline constexpr std::chrono::milliseconds kStatusAnswerWait{2000};

// The printer's status, or nullopt when it took the request but sent no
// well-formed answer within `wait` (a printer without these requests: "no
// status answer", never "offline"). A link that cannot be opened or written
// fails with its own message; one that cannot read (a print queue, a file)
// fails with "This link cannot read the printer's status".
Result<std::optional<PrinterStatus>> AskPrinterStatus(const SendTarget& target, const LinkTimeouts& timeouts,
                                                      std::chrono::milliseconds wait, const TransferControl& control);

}  // namespace kelvad
