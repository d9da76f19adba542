#pragma once
// What `apply` reports: which printer took which pages, which page failed and
// why, as a table for people or as JSON for scripts and configuration tools.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/apply_targets.h"
#include "fleet/fleet_runner.h"

namespace kelvad::cli {

// One row per printer (Printer, Pages taken, Failed page, Why), then
// "N of M printers took every page."
void PrintApplyTable(std::ostream& out, const std::vector<ApplyTarget>& targets,
                     const std::vector<PrinterResult>& results);

// {"ok": ..., "pages": [...], "printers": [{"printer", "link", "mac", "ok",
// "pagesTaken", "failedPage", "message"}, ...]}; the keys are always there
// (null where nothing applies).
void PrintApplyJson(std::ostream& out, const std::vector<std::string>& pages, const std::vector<ApplyTarget>& targets,
                    const std::vector<PrinterResult>& results);

// A JSON string literal: quotes, backslashes and control characters escaped.
std::string JsonText(std::string_view text);

}  // namespace kelvad::cli
