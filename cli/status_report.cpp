/*
 * Renders the rows RunStatus collected as a table, a JSON array or Prometheus text, and reduces
 * them to one exit code. Each row is in one of three states: a failure notice, a status, or
 * neither, meaning the printer took the request but gave no answer. The helpers in the anonymous
 * namespace turn a row into its words, its state key or its Prometheus labels, checking failure
 * before status.
 */
#include "cli/status_report.h"

#include "cli/apply_summary.h"
#include "cli/cli_runner.h"
#include "cli/search_setup.h"
#include "cli/text_table.h"
#include "status/status_words.h"

namespace kelvad::cli {

namespace {

std::string Words(const StatusRow& row) {
    return row.failure ? NoticeText(*row.failure) : StatusWords(row.status);
}

// Failure is checked first, so a row carrying a notice is "failed" whatever its status holds; only
// a row with neither reaches "no_answer".
std::string StateKey(const StatusRow& row) {
    if (row.failure) return "failed";
    if (!row.status) return "no_answer";
    return std::string(SeverityKey(SeverityOf(*row.status)));
}

// A label value as the text format wants it: backslash, quote and line end escaped.
std::string LabelValue(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    return escaped;
}

std::string Labels(const StatusRow& row) {
    // A row without a MAC gets mac="" rather than losing the label, so every series of a metric
    // carries the same label names.
    return "printer=\"" + LabelValue(row.printer) + "\",mac=\"" + LabelValue(row.mac.value_or("")) + "\"";
}

}  // namespace

void PrintStatusTable(std::ostream& out, const std::vector<StatusRow>& rows) {
    std::vector<TextRow> table = {{"Printer", "MAC", "Status"}};
    for (const StatusRow& row : rows) table.push_back({row.printer, row.mac.value_or("-"), Words(row)});
    PrintTextTable(out, table);
}

void PrintStatusJson(std::ostream& out, const std::vector<StatusRow>& rows) {
    out << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StatusRow& row = rows[i];
        // Each object starts on its own line indented one blank, and every one after the first is
        // preceded by a comma, so two rows print as "[", two object lines and "]".
        out << (i ? ",\n " : "\n ") << "{\"printer\": " << JsonText(row.printer) << ", \"link\": " << JsonText(row.link)
            << ", \"mac\": " << (row.mac ? JsonText(*row.mac) : "null") << ", \"state\": " << JsonText(StateKey(row))
            << ", \"conditions\": ";
        if (row.status) {
            out << "{";
            // Every condition is listed, true or false, in the order of the condition enum, so no
            // key is ever missing for an answered printer.
            for (std::size_t c = 0; c < kStatusConditionCount; ++c) {
                const auto condition = static_cast<StatusCondition>(c);
                out << (c ? ", " : "") << JsonText(ConditionKey(condition)) << ": "
                    << (row.status->Has(condition) ? "true" : "false");
            }
            out << "}";
        } else {
            out << "null";
        }
        // message is null for an answered printer and carries the failure or no-answer words
        // otherwise.
        out << ", \"message\": " << (row.status ? "null" : JsonText(Words(row))) << "}";
    }
    // An empty list prints [] on one line.
    out << (rows.empty() ? "]\n" : "\n]\n");
}

void PrintStatusPrometheus(std::ostream& out, const std::vector<StatusRow>& rows) {
    out << "# HELP kelvad_printer_up 1 when the printer answered the status request, 0 when it did not or could not "
           "be reached.\n"
           "# TYPE kelvad_printer_up gauge\n";
    // Answered() returns a bool, which the stream writes as 1 or 0: a row with a failure and a row
    // without an answer both give 0.
    for (const StatusRow& row : rows) out << "kelvad_printer_up{" << Labels(row) << "} " << row.Answered() << "\n";
    out << "# HELP kelvad_printer_severity 0 ready, 1 needs attention soon, 2 cannot print (printers that "
           "answered).\n"
           "# TYPE kelvad_printer_severity gauge\n";
    for (const StatusRow& row : rows) {
        if (row.status) {
            out << "kelvad_printer_severity{" << Labels(row) << "} " << static_cast<int>(SeverityOf(*row.status))
                << "\n";
        }
    }
    out << "# HELP kelvad_printer_condition 1 when the printer reports the condition, else 0 (printers that "
           "answered).\n"
           "# TYPE kelvad_printer_condition gauge\n";
    // Rows without a status get no severity or condition series.
    for (const StatusRow& row : rows) {
        if (!row.status) continue;
        for (std::size_t c = 0; c < kStatusConditionCount; ++c) {
            const auto condition = static_cast<StatusCondition>(c);
            out << "kelvad_printer_condition{" << Labels(row) << ",condition=\"" << ConditionKey(condition) << "\"} "
                << row.status->Has(condition) << "\n";
        }
    }
}

int StatusExitCode(const std::vector<StatusRow>& rows) {
    // An empty list counts as unanswered, so a search that found no printer exits with 1.
    bool unanswered = rows.empty(), soon = false;
    for (const StatusRow& row : rows) {
        if (!row.status) {
            unanswered = true;
            continue;
        }
        const StatusSeverity severity = SeverityOf(*row.status);
        // A printer that cannot print ends the scan at once, since it outranks every other
        // outcome. For rows ready, no answer and needs attention soon, the scan finishes and gives
        // 1; a printer that cannot print anywhere gives 4.
        if (severity == StatusSeverity::CannotPrint) return kExitCannotPrint;
        soon = soon || severity == StatusSeverity::AttentionSoon;
    }
    if (unanswered) return kExitFailure;
    return soon ? kExitAttentionSoon : kExitSuccess;
}

}  // namespace kelvad::cli
