#pragma once
// What `kelvad-printer status` prints for one printer or every printer the
// search found: a table, JSON, or the Prometheus text format for a
// monitoring system's file collector; and the exit status it ends with.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/notice.h"
#include "status/printer_status.h"

namespace kelvad::cli {

// Exit statuses beyond the tool's own (0 ready, 1 failure, 2 usage): a printer
// that prints but needs attention soon, and one that cannot print.
inline constexpr int kExitAttentionSoon = 3;
inline constexpr int kExitCannotPrint = 4;

struct StatusRow {
    std::string printer;             // its address, device or queue
    std::string link;                // as --link takes it
    std::optional<std::string> mac;  // when the search found it
    std::optional<PrinterStatus> status;
    std::optional<Notice> failure;  // the link could not be used
    // Neither status nor failure: the printer took the request and did not answer.
    bool Answered() const { return status.has_value(); }
};

void PrintStatusTable(std::ostream& out, const std::vector<StatusRow>& rows);
void PrintStatusJson(std::ostream& out, const std::vector<StatusRow>& rows);
void PrintStatusPrometheus(std::ostream& out, const std::vector<StatusRow>& rows);

// The worst of every printer: 4 when one cannot print, else 1 when one could
// not be asked or did not answer, else 3 when one needs attention soon, else 0.
int StatusExitCode(const std::vector<StatusRow>& rows);

}  // namespace kelvad::cli
