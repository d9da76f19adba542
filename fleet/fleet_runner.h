#pragma once
// Applying a profile's pages to many printers: a bounded number at a time,
// each printer with its own time-out, so one that fails or stays silent never
// holds up the others.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/notice.h"
#include "common/transfer.h"
#include "link/send_job.h"
#include "settings/settings_profile.h"

namespace kelvad {

struct FleetPrinter {
    std::string name;  // how the summary names it
    SendTarget target;
};

inline constexpr std::size_t kMaxFleetJobs = 256;
inline constexpr std::size_t kDefaultFleetJobs = 16;
inline constexpr std::chrono::milliseconds kDefaultPrinterTimeout{30'000};

struct FleetOptions {
    std::size_t jobs = kDefaultFleetJobs;  // printers served at once, 1..kMaxFleetJobs
    // How long a printer may take nothing (connect, write, answer) before it
    // is given up; counted from its last progress, as every send's wait is.
    std::chrono::milliseconds printerTimeout = kDefaultPrinterTimeout;
};

struct PrinterResult {
    std::string printer;
    std::vector<std::string> pagesTaken;    // section names, in the order sent
    std::optional<std::string> failedPage;  // the page that failed; later pages were not sent
    std::optional<Notice> failure;          // why; "Cancelled" for a printer Ctrl-C kept from its turn
    bool ok() const { return !failure.has_value(); }
};

// The target with every wait of its link set to `timeout` (the parallel
// port's stays the machine's setting).
SendTarget WithPrinterTimeout(SendTarget target, std::chrono::milliseconds timeout);

// The pages of one printer, each page one send job (its commands in one
// transfer), in order; the first page that fails ends the printer.
PrinterResult ApplyToPrinter(const FleetPrinter& printer, const std::vector<ProfilePage>& pages,
                             std::chrono::milliseconds printerTimeout, const CancelFlag* cancel);

// Every printer, at most options.jobs at once; the results in the printers'
// order. `finished` (may be empty) hears of each printer as it ends, from the
// worker threads one at a time, with the count finished so far. A cancel
// stops the sends under way within a second and starts no new printer.
std::vector<PrinterResult> ApplyToFleet(const std::vector<FleetPrinter>& printers,
                                        const std::vector<ProfilePage>& pages, const FleetOptions& options,
                                        const CancelFlag* cancel,
                                        const std::function<void(const PrinterResult&, std::size_t)>& finished = {});

}  // namespace kelvad
