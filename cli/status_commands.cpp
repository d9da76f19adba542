// status: what the printer of the link, or every printer the search finds,
// says of itself (paper, cover, errors), for a technician or a monitoring
// system.

#include <cmath>
#include <ostream>

#include "cli/apply_targets.h"
#include "cli/cli_runner.h"
#include "cli/command_table.h"
#include "cli/search_setup.h"
#include "cli/status_report.h"
#include "common/bounded_workers.h"
#include "discovery/printer_search.h"
#include "status/status_query.h"

namespace kelvad::cli {

namespace {

constexpr const char* kCommand = "status";
constexpr std::size_t kDefaultStatusJobs = 32;
constexpr double kLongestWaitSeconds = 60.0;

// Defaults hold when an option is absent: a table, the one printer of the link, kDefaultStatusJobs
// workers and kStatusAnswerWait as the answer wait.
enum class Format { Table, Json, Prometheus };

struct StatusOptions {
    Format format = Format::Table;
    bool discover = false;
    std::size_t jobs = kDefaultStatusJobs;
    std::chrono::milliseconds wait = kStatusAnswerWait;
};

// Checks run in this order, and the first that fails reports a usage error and yields no options,
// so RunStatus exits with kExitUsage before anything is sent. --json is read after --format, so
// "--format json --json" is accepted while "--format table --json" is refused.
std::optional<StatusOptions> ReadOptions(const CliArgs& args, CliOutput& output) {
    StatusOptions options;
    options.discover = args.Flag("discover");
    if (const auto format = args.Value("format")) {
        if (*format == "table") {
            options.format = Format::Table;
        } else if (*format == "json") {
            options.format = Format::Json;
        } else if (*format == "prometheus") {
            options.format = Format::Prometheus;
        } else {
            ReportUsage(output, "--format: \"" + *format + "\" is not table, json or prometheus", kCommand);
            return std::nullopt;
        }
    }
    if (args.Flag("json")) {
        if (args.Has("format") && options.format != Format::Json) {
            ReportUsage(output, "--json and --format " + *args.Value("format") + " contradict each other", kCommand);
            return std::nullopt;
        }
        options.format = Format::Json;
    }
    // A link taken from the environment variable does not clash with --discover, which then wins
    // in RunStatus; only a --link given on the command line does.
    const bool explicitLink = output.link && !output.linkFromEnvironment;
    if (options.discover && explicitLink) {
        ReportUsage(output, "give only one of --link and --discover", kCommand);
        return std::nullopt;
    }
    if (!options.discover && (args.Has("timeout") || args.Has("local") || args.Has("jobs"))) {
        ReportUsage(output, "--timeout, --local and --jobs belong to --discover", kCommand);
        return std::nullopt;
    }
    // A dry run needs no printer, since it only prints the request's bytes.
    if (!options.discover && !output.link && !output.dryRun) {
        ReportUsage(output,
                    "no printer: give --link LINK or --discover (or set " + std::string(kLinkVariable) + ")",
                    kCommand);
        return std::nullopt;
    }
    if (!ReadJobsOption(args, output, kCommand, options.jobs)) return std::nullopt;
    if (const auto wait = args.Value("wait")) {
        // SecondsValue gets the upper limit of 60 and the lower limit of 0.1 is checked here; a
        // value in range is rounded to whole milliseconds, so --wait 0.1234 becomes 123 ms and
        // --wait 0.05 is refused.
        const auto seconds = SecondsValue(*wait, kLongestWaitSeconds);
        if (!seconds || *seconds < 0.1) {
            ReportUsage(output, "--wait: \"" + *wait + "\" is not a number of seconds from 0.1 to 60", kCommand);
            return std::nullopt;
        }
        options.wait = std::chrono::milliseconds(std::lround(*seconds * 1000.0));
    }
    return options;
}

// Each printer asked at most options.jobs at a time, the rows in the printers' order.
std::vector<StatusRow> AskEvery(const std::vector<ApplyTarget>& targets, const StatusOptions& options,
                                const CliOutput& output) {
    // The rows are made up front and each index writes only its own row, so workers never share a
    // row and the output keeps the targets' order however the answers arrive.
    std::vector<StatusRow> rows(targets.size());
    ForEachBounded(targets.size(), options.jobs, [&](std::size_t i) {
        const ApplyTarget& target = targets[i];
        StatusRow& row = rows[i];
        row.printer = target.printer.name;
        row.link = target.link;
        row.mac = target.mac;
        const TransferControl control{{}, output.cancel};
        // Once the command line is cancelled, every printer not yet started gets the cancelled
        // notice without its link being opened.
        if (control.Cancelled()) {
            row.failure = CancelledNotice();
            return;
        }
        // A failed call fills the row's failure; otherwise the call's value becomes the row's
        // status.
        auto asked = AskPrinterStatus(target.printer.target, LinkTimeouts{}, options.wait, control);
        if (asked) {
            row.status = *asked;
        } else {
            row.failure = asked.notice();
        }
    });
    return rows;
}

void Print(std::ostream& out, Format format, const std::vector<StatusRow>& rows) {
    switch (format) {
        case Format::Table: PrintStatusTable(out, rows); break;
        case Format::Json: PrintStatusJson(out, rows); break;
        case Format::Prometheus: PrintStatusPrometheus(out, rows); break;
    }
}

int RunStatus(const CliArgs& args, CliOutput& output) {
    const auto options = ReadOptions(args, output);
    if (!options) return kExitUsage;
    // The dry run stops here, after the options are checked and before any search runs or any link
    // is opened.
    if (output.dryRun) {
        output.out << ToHex(kStatusRequest) << '\n';
        return kExitSuccess;
    }
    std::vector<ApplyTarget> targets;
    if (options->discover) {
        int status = kExitSuccess;
        // When ReadSearchSetup yields no setup, it has set status to the exit code to return.
        auto setup = ReadSearchSetup(args, output, kCommand, status);
        if (!setup) return status;
        auto found = SearchPrinters(setup->settings, setup->localAddress, setup->wait, output.cancel);
        if (!found) return ReportFailure(output, found.notice());
        targets = TargetsFromSearch(*found, setup->tcp);
        // No printer found is not an error here: the empty row list prints a table of headings
        // only, [] or only the HELP and TYPE lines, and StatusExitCode gives 1 for it.
        if (targets.empty()) output.err << "No printers answered.\n";
    } else {
        auto target = TargetFromLink(*output.link);
        if (!target) return ReportFailure(output, target.notice());
        targets.push_back(std::move(target.value()));
    }
    const std::vector<StatusRow> rows = AskEvery(targets, *options, output);
    // One printer that could not be asked is the tool's failure, said once.
    if (!options->discover && rows.front().failure) return ReportFailure(output, *rows.front().failure);
    Print(output.out, options->format, rows);
    return StatusExitCode(rows);
}

}  // namespace

// Builds the one status command; the shared search options are appended, each one's help marked as
// needing --discover.
std::vector<CliCommand> StatusCommands() {
    CliCommand status;
    status.name = "status";
    status.summary = "ask the printer, or every printer the search finds, for its status (10 04 n)";
    status.details =
        std::string(
            "Sends the four real-time status requests (10 04 01 to 10 04 04) and reads the four answer\n"
            "bytes: offline, cover open, paper fed by the feed button, paper end, paper near end, the\n"
            "drawer signal, cutter error, unrecoverable and auto-recoverable error. A printer that takes\n"
            "the requests but does not answer within --wait is \"no status answer\", not offline. Links\n"
            "that read: tcp, serial, lp and usb; a print queue or a file cannot carry an answer back.\n"
            "Nothing else is sent, and nothing is sent while another command of this tool sends to the\n"
            "same printer: run status between sends.\n\n"
            "--discover asks every printer the network search finds, at its raw port, --jobs at a time.\n"
            "Output: a table; --json (or --format json) an array of {\"printer\", \"link\", \"mac\",\n"
            "\"state\", \"conditions\", \"message\"}; --format prometheus the Prometheus text format,\n"
            "one kelvad_printer_condition gauge per condition and printer, labelled by printer address and\n"
            "MAC, with kelvad_printer_up and kelvad_printer_severity (for node exporter's textfile\n"
            "collector).\n\n"
            "Exit status: 0 every printer is ready; 3 one needs attention soon (paper near end) and none\n"
            "worse; 4 one cannot print (offline, cover open, paper end, an error); 1 one could not be\n"
            "asked or gave no status answer (and none cannot print), or the search found none; 2 a\n"
            "mistake in the command line. --dry-run prints the request's bytes.\n\n") +
        kDiscoveryEnvironmentHelp;
    status.options = {
        {"discover", "", "ask every printer the network search finds"},
        {"json", "", "print JSON (the same as --format json)"},
        {"format", "FORMAT", "table, json or prometheus (default table)"},
        {"wait", "SECONDS", "how long a printer has to answer, 0.1 to 60 (default 2)"},
        {"jobs", "N", "printers asked at once, 1 to 256 (default 32) (with --discover)"},
    };
    // Taken by value, so the list SearchOptions returns keeps its help unmarked.
    for (CliOption option : SearchOptions()) {
        option.help += " (with --discover)";
        status.options.push_back(std::move(option));
    }
    status.run = RunStatus;
    return {status};
}

}  // namespace kelvad::cli
