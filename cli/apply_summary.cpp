/*
 * Turns the results of an apply run into a text table or a single JSON object. Both writers walk
 * targets and results side by side by index, so results[i] must belong to targets[i]. JsonText
 * quotes every string that goes into the JSON, and JsonList and AllOk build the list values and
 * the top-level "ok".
 */
#include "cli/apply_summary.h"

#include <cstdio>
#include <ostream>

#include "cli/search_setup.h"
#include "cli/text_table.h"

namespace kelvad::cli {

namespace {

// The separator goes only between names; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : separator) + name;
    return text;
}

// For example, {"wifi", "ethernet"} gives ["wifi", "ethernet"]; an empty list gives [].
std::string JsonList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + JsonText(name);
    return "[" + text + "]";
}

// False for no results, so a search that found nothing reports "ok": false.
bool AllOk(const std::vector<PrinterResult>& results) {
    return !results.empty() && std::all_of(results.begin(), results.end(), [](const auto& r) { return r.ok(); });
}

}  // namespace

std::string JsonText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

void PrintApplyTable(std::ostream& out, const std::vector<ApplyTarget>& targets,
                     const std::vector<PrinterResult>& results) {
    std::vector<TextRow> rows = {{"Printer", "Pages taken", "Failed page", "Why"}};
    std::size_t complete = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PrinterResult& result = results[i];
        complete += result.ok();
        // Pairs each result with the target at the same index.
        rows.push_back({targets[i].printer.name, result.pagesTaken.empty() ? "-" : Joined(result.pagesTaken, ","),
                        result.failedPage.value_or("-"), result.failure ? NoticeText(*result.failure) : "-"});
    }
    PrintTextTable(out, rows);
    // Uses the singular for exactly one result, as in "1 of 1 printer took every page."
    out << complete << " of " << results.size() << (results.size() == 1 ? " printer" : " printers")
        << " took every page.\n";
}

void PrintApplyJson(std::ostream& out, const std::vector<std::string>& pages, const std::vector<ApplyTarget>& targets,
                    const std::vector<PrinterResult>& results) {
    out << "{\"ok\": " << (AllOk(results) ? "true" : "false") << ", \"pages\": " << JsonList(pages)
        << ", \"printers\": [";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PrinterResult& result = results[i];
        const ApplyTarget& target = targets[i];
        // Each printer object starts on its own line, with a comma before every one but the first.
        out << (i == 0 ? "\n " : ",\n ") << "{\"printer\": " << JsonText(target.printer.name)
            << ", \"link\": " << JsonText(target.link) << ", \"mac\": " << (target.mac ? JsonText(*target.mac) : "null")
            << ", \"ok\": " << (result.ok() ? "true" : "false") << ", \"pagesTaken\": " << JsonList(result.pagesTaken)
            << ", \"failedPage\": " << (result.failedPage ? JsonText(*result.failedPage) : "null")
            << ", \"message\": " << (result.failure ? JsonText(NoticeText(*result.failure)) : "null") << "}";
    }
    // An empty printer list closes on the same line as "[]}".
    out << (results.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace kelvad::cli
