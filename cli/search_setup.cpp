/*
 * Gathers what the network-search commands share: discovery settings from the KELVAD_DISCOVERY_*
 * variables, the --timeout, --local and --jobs options, and one-line failure and usage reports
 * with their exit statuses. ReadSearchSetup reads the environment, then the timeout, then the
 * local address. It stops at the first mistake after reporting it. The output's verbose flag is
 * copied into both the discovery and TCP settings.
 */
#include "cli/search_setup.h"

#include <cstdlib>
#include <ostream>

#include "cli/cli_runner.h"
#include "common/ipv4_address.h"
#include "discovery/local_address.h"
#include "fleet/fleet_runner.h"

namespace kelvad::cli {

const char* const kDiscoveryEnvironmentHelp =
    "The request goes to 255.255.255.255 port 3000 from port 6000, and replies are received on\n"
    "port 6001. KELVAD_DISCOVERY_DESTINATION (A.B.C.D[:PORT]), KELVAD_DISCOVERY_SOURCE_PORT,\n"
    "KELVAD_DISCOVERY_REPLY ([A.B.C.D:]PORT) and KELVAD_DISCOVERY_PRINTER_PORT (the found printer's\n"
    "raw port, 9100) change them.";

std::string NoticeText(const Notice& notice) {
    return notice.detail.empty() ? notice.Text() : notice.Text() + ": " + notice.detail;
}

int ReportFailure(CliOutput& output, const Notice& notice) {
    output.err << kProgramName << ": " << NoticeText(notice) << '\n';
    return kExitFailure;
}

int ReportUsage(CliOutput& output, const std::string& text, const std::string& command) {
    output.err << kProgramName << ": " << text << '\n' << "Try '" << kProgramName << " " << command << " --help'.\n";
    return kExitUsage;
}

// Accepts digits only and at most three of them, so std::stoul never sees a sign or a blank. "0"
// and "999" pass the digit test and are then refused by the range check, which leaves jobs
// unchanged.
bool ReadJobsOption(const CliArgs& args, CliOutput& output, const std::string& command, std::size_t& jobs) {
    const auto text = args.Value("jobs");
    if (!text) return true;
    const bool digits =
        !text->empty() && text->size() <= 3 && text->find_first_not_of("0123456789") == std::string::npos;
    const std::size_t count = digits ? std::stoul(*text) : 0;
    if (count < 1 || count > kMaxFleetJobs) {
        ReportUsage(output, "--jobs: \"" + *text + "\" is not a number of printers from 1 to 256", command);
        return false;
    }
    jobs = count;
    return true;
}

std::optional<double> SecondsValue(const std::string& text, double longest) {
    // Plain decimals only: strtod alone would take blanks, hex ("0x10"),
    // exponents and "infinity" as well.
    const std::size_t point = text.find('.');
    // Example: "0.5" passes (digits and one point). "." fails because it has no digit, "1.2.3"
    // fails on the second point, and "-1" and "1e3" fail on the character set.
    const bool decimal = text.find_first_not_of("0123456789.") == std::string::npos &&
                         text.find_first_of("0123456789") != std::string::npos &&
                         (point == std::string::npos || text.find('.', point + 1) == std::string::npos);
    if (!decimal) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // !(value >= 0.0) also refuses NaN. The upper bound is inclusive, so "600" passes with the
    // default longest.
    if (text.empty() || *end != '\0' || !(value >= 0.0) || value > longest) return std::nullopt;
    return value;
}

std::optional<SearchSetup> ReadSearchSetup(const CliArgs& args, CliOutput& output, const std::string& command,
                                           int& status) {
    // Set before any check, so every early return leaves the usage status.
    status = kExitUsage;
    auto environment = ReadDiscoveryEnvironment([](const char* name) { return std::getenv(name); });
    if (!environment) {
        ReportUsage(output, NoticeText(environment.notice()), command);
        return std::nullopt;
    }
    SearchSetup setup;
    setup.settings = *environment;
    setup.settings.diagnostics = output.verbose;
    setup.tcp.diagnostics = output.verbose;
    setup.tcp.port = environment->printerPort;

    // The default goes through SecondsValue as text as well; std::to_string(2.0) gives "2.000000",
    // which passes the same check.
    const auto seconds = SecondsValue(args.Text("timeout", std::to_string(kDefaultSearchSeconds)));
    if (!seconds) {
        ReportUsage(output, "--timeout: \"" + args.Text("timeout", "") + "\" is not a number of seconds from 0 to 600",
                    command);
        return std::nullopt;
    }
    // Truncates toward zero: 0.0005 seconds becomes 0 milliseconds.
    setup.wait = std::chrono::milliseconds(static_cast<long long>(*seconds * 1000.0));

    if (auto local = args.Value("local")) {
        if (!ParseDottedIpv4(*local)) {
            ReportUsage(output, "--local: \"" + *local + "\" is not a dotted IPv4 address (A.B.C.D)", command);
            return std::nullopt;
        }
        setup.localAddress = *local;
    } else {
        const LocalAddress found = FindLocalAddress();  // as the Search Printer page finds it
        setup.localAddress = found.source;
        // Searching goes on (from any address), but an empty list alone would
        // not say why it may be empty.
        if (found.noAdapterAddress) {
            output.err << kProgramName << ": " << NoticeText(Notice::Error("PO_GSTR_SEARCH_NO_LOCAL_ADDRESS")) << '\n';
        }
    }
    return setup;
}

std::vector<CliOption> SearchOptions() {
    return {{"timeout", "SECONDS", "how long to wait for replies, 0 to 600 (default 2)"},
            {"local", "A.B.C.D", "send the request from this local address (picks the interface)"}};
}

}  // namespace kelvad::cli
