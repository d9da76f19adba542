/*
 * Checks how a list of printer status rows is rendered as an aligned text table, as JSON and as
 * Prometheus gauges, and which exit code a set of rows yields. Rows are built from a printer name,
 * a link derived from it, an optional MAC, an optional status and an optional failure. A row with
 * a status stands for a printer that answered, and a row without one stands for a silent printer.
 * The same four-row fleet feeds the table test; the other tests build their own rows.
 */
#include "cli/status_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelvad::cli {
namespace {

// Sets each listed condition on a default status; an empty list gives a status with no condition
// set, which the table shows as "ready".
PrinterStatus With(std::initializer_list<StatusCondition> conditions) {
    PrinterStatus status;
    for (const StatusCondition condition : conditions) status.Set(condition);
    return status;
}

StatusRow Answered(std::string printer, PrinterStatus status, std::optional<std::string> mac = std::nullopt) {
    return {printer, "tcp://" + printer + ":9100", std::move(mac), status, std::nullopt};
}

// Neither MAC, status nor failure: the printer did not answer.
StatusRow Silent(std::string printer) {
    return {printer, "tcp://" + printer + ":9100", std::nullopt, std::nullopt, std::nullopt};
}

const std::vector<StatusRow>& Fleet() {
    // Static, so the rows are built once on first use and shared by every caller.
    static const std::vector<StatusRow> rows = {
        Answered("10.0.0.1", {}, "00:1A:FF:01:02:03"),
        Answered("10.0.0.2", With({StatusCondition::PaperNearEnd})),
        Answered("10.0.0.3", With({StatusCondition::Offline, StatusCondition::CoverOpen})),
        Silent("10.0.0.4"),
    };
    return rows;
}

TEST(StatusReport, TableSaysEachPrintersConditionsInWords) {
    std::ostringstream out;
    PrintStatusTable(out, Fleet());
    // Columns are padded to the widest entry plus two spaces; a row without a MAC shows "-", and
    // two conditions are joined by ", ".
    EXPECT_EQ(out.str(),
              "Printer   MAC                Status\n"
              "10.0.0.1  00:1A:FF:01:02:03  ready\n"
              "10.0.0.2  -                  paper near end\n"
              "10.0.0.3  -                  offline, cover open\n"
              "10.0.0.4  -                  no status answer\n");
}

TEST(StatusReport, JsonHasEveryConditionOfAnsweredPrinters) {
    std::ostringstream out;
    PrintStatusJson(out, {Answered("10.0.0.2", With({StatusCondition::PaperNearEnd})), Silent("10.0.0.4")});
    // An answered printer lists every condition with true or false and has a null message; a
    // silent one has null conditions, the state "no_answer" and a message instead.
    EXPECT_EQ(out.str(),
              "[\n {\"printer\": \"10.0.0.2\", \"link\": \"tcp://10.0.0.2:9100\", \"mac\": null, \"state\": "
              "\"attention_soon\", \"conditions\": {\"offline\": false, \"cover_open\": false, \"paper_feed_button\": "
              "false, \"paper_end\": false, \"paper_near_end\": true, \"drawer_signal_high\": false, \"cutter_error\": "
              "false, \"unrecoverable_error\": false, \"auto_recoverable_error\": false}, \"message\": null},\n"
              " {\"printer\": \"10.0.0.4\", \"link\": \"tcp://10.0.0.4:9100\", \"mac\": null, \"state\": "
              "\"no_answer\", \"conditions\": null, \"message\": \"no status answer\"}\n]\n");
}

TEST(StatusReport, PrometheusTextHasOneGaugePerConditionAndPrinter) {
    std::ostringstream out;
    // The second name holds a quote and a backslash, to show how label values are escaped.
    PrintStatusPrometheus(out, {Answered("10.0.0.3", With({StatusCondition::CoverOpen}), "00:1A:FF:01:02:03"),
                                Silent("odd \"name\"\\")});
    const std::string text = out.str();
    // The quote and the backslash in the label each get a backslash before them, and a row with no
    // MAC gets an empty mac label.
    EXPECT_NE(text.find("# TYPE kelvad_printer_up gauge\n"
                        "kelvad_printer_up{printer=\"10.0.0.3\",mac=\"00:1A:FF:01:02:03\"} 1\n"
                        "kelvad_printer_up{printer=\"odd \\\"name\\\"\\\\\",mac=\"\"} 0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("kelvad_printer_severity{printer=\"10.0.0.3\",mac=\"00:1A:FF:01:02:03\"} 2\n"),
              std::string::npos);
    EXPECT_NE(text.find("kelvad_printer_condition{printer=\"10.0.0.3\",mac=\"00:1A:FF:01:02:03\",condition=\"cover_"
                        "open\"} 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("condition=\"offline\"} 0\n"), std::string::npos);
    // A printer that did not answer has no severity or conditions, only up 0.
    EXPECT_EQ(text.find("kelvad_printer_condition{printer=\"odd"), std::string::npos);
    // Counts every condition series; only the answered printer has any, so the count must equal
    // the number of conditions, one gauge each.
    std::size_t series = 0;
    for (std::size_t at = text.find("kelvad_printer_condition{"); at != std::string::npos;
         at = text.find("kelvad_printer_condition{", at + 1))
        ++series;
    EXPECT_EQ(series, kStatusConditionCount);
}

// The ranking the cases pin down: cannot-print outranks a silent or failed printer (1), which
// outranks attention-soon, which outranks ready (0). No rows at all also gives 1.
TEST(StatusReport, ExitStatusIsTheWorstPrinters) {
    const StatusRow ready = Answered("a", {});
    const StatusRow soon = Answered("b", With({StatusCondition::PaperNearEnd}));
    const StatusRow stopped = Answered("c", With({StatusCondition::PaperEnd}));
    const StatusRow silent = Silent("d");
    StatusRow failed = Silent("e");
    // A row with a failure set counts like a silent printer, even next to a ready one.
    failed.failure = Notice::Error("PO_GSTR_SET_FAIL");
    struct Case {
        std::vector<StatusRow> rows;
        int exit;
    };
    const Case cases[] = {
        {{ready}, 0},          {{ready, soon}, kExitAttentionSoon}, {{soon, stopped}, kExitCannotPrint},
        {{silent}, 1},         {{failed, ready}, 1},                {{silent, soon}, 1},
        {{silent, stopped}, kExitCannotPrint}, {{}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusExitCode(c.rows), c.exit);
}

}  // namespace
}  // namespace kelvad::cli
