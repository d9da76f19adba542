#pragma once
// What every command that searches for network printers shares: the search's
// settings from the environment and the options, and how such a command
// reports a failure or a mistake.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "cli/command_table.h"
#include "discovery/discovery_settings.h"
#include "link/printer_link.h"

namespace kelvad::cli {

inline constexpr double kDefaultSearchSeconds = 2.0;
inline constexpr double kLongestSearchSeconds = 600.0;

// The paragraph of --help on the variables that point the search elsewhere.
extern const char* const kDiscoveryEnvironmentHelp;

// The notice as one line: its text, and its detail after ": ".
std::string NoticeText(const Notice& notice);
// "kelvad-printer: TEXT" on standard error; returns exit status 1.
int ReportFailure(CliOutput& output, const Notice& notice);
// The mistake and where to read about the command; returns exit status 2.
int ReportUsage(CliOutput& output, const std::string& text, const std::string& command);

// --jobs, if given: a number of printers served at once, 1 to 256, written in
// digits only, into `jobs`; false after reporting a mistake (status is then 2).
bool ReadJobsOption(const CliArgs& args, CliOutput& output, const std::string& command, std::size_t& jobs);

// A number of seconds from 0 to `longest` in plain decimals ("2", "0.5"),
// nothing else.
std::optional<double> SecondsValue(const std::string& text, double longest = kLongestSearchSeconds);

// Everything a search needs, from the environment and the common options.
struct SearchSetup {
    DiscoverySettings settings;
    TcpSettings tcp;  // for the found printers' raw port
    std::string localAddress;
    std::chrono::milliseconds wait{};
};

// --timeout and --local with the KELVAD_DISCOVERY_* variables; nothing after
// the mistake has been reported (`status` is then the exit status).
std::optional<SearchSetup> ReadSearchSetup(const CliArgs& args, CliOutput& output, const std::string& command,
                                           int& status);

// --timeout and --local.
std::vector<CliOption> SearchOptions();

}  // namespace kelvad::cli
