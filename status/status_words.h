#pragma once
// A printer's status in the operator's language, for the table of the
// command line and the Search Printer page's box alike.

#include <optional>
#include <string>

#include "status/printer_status.h"

namespace kelvad {

// "offline, cover open"; "ready" without a condition; "no status answer"
// for a printer that did not answer (nullopt).
std::string StatusWords(const std::optional<PrinterStatus>& status);

}  // namespace kelvad
