// apply PROFILE: a saved settings profile to one printer, to a list of
// printers, or to every printer the network search finds.

#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>

#include "cli/apply_summary.h"
#include "cli/apply_targets.h"
#include "cli/cli_runner.h"
#include "cli/command_table.h"
#include "cli/search_setup.h"
#include "cli/secret_input.h"
#include "discovery/printer_search.h"
#include "fleet/fleet_runner.h"
#include "settings/profile_messages.h"
#include "settings/settings_profile.h"

namespace kelvad::cli {

namespace {

// Passed to ReportUsage and ReadJobsOption so that each usage message names the apply command.
constexpr const char* kCommand = "apply";
// Upper bound handed to SecondsValue for --printer-timeout; the lower bound of 0.1 is checked
// separately in ReadOptions.
constexpr double kLongestPrinterTimeoutSeconds = 3600.0;

// What ReadOptions takes from the command line; fleet carries jobs and printerTimeout on to
// ApplyToFleet unchanged.
struct ApplyOptions {
    std::string profilePath;
    bool discover = false;
    std::optional<std::string> targetsPath;
    FleetOptions fleet;
    bool json = false;
};

// nullopt after the mistake has been reported.
std::optional<ApplyOptions> ReadOptions(const CliArgs& args, CliOutput& output) {
    ApplyOptions options;
    // The dereference relies on minPositionals = 1 in ApplyCommands having been enforced before
    // run is called.
    options.profilePath = *args.Positional(0);
    options.discover = args.Flag("discover");
    options.targetsPath = args.Value("targets");
    options.json = args.Flag("json");
    // A link that comes only from the environment variable does not count as a choice, so it may
    // stay set while --discover or --targets picks the printers.
    const bool explicitLink = output.link && !output.linkFromEnvironment;
    // The bools add up as integers; for example, --discover with --targets gives 1 + 1 + 0 = 2,
    // which is refused.
    if (options.discover + options.targetsPath.has_value() + explicitLink > 1) {
        ReportUsage(output, "give only one of --link, --discover and --targets", kCommand);
        return std::nullopt;
    }
    // These are search options, so without --discover they would be silently ignored; they are
    // refused instead.
    if (!options.discover && (args.Has("timeout") || args.Has("local"))) {
        ReportUsage(output, "--timeout and --local belong to --discover", kCommand);
        return std::nullopt;
    }
    // Only --dry-run may go on without any printer, since it prints the bytes and sends nothing.
    if (!options.discover && !options.targetsPath && !output.link && !output.dryRun) {
        ReportUsage(
            output,
            "no printer: give --link LINK, --discover or --targets FILE (or set " + std::string(kLinkVariable) + ")",
            kCommand);
        return std::nullopt;
    }
    // A false result means ReadJobsOption has already reported the mistake.
    if (!ReadJobsOption(args, output, kCommand, options.fleet.jobs)) return std::nullopt;
    if (const auto timeout = args.Value("printer-timeout")) {
        const auto seconds = SecondsValue(*timeout, kLongestPrinterTimeoutSeconds);
        // A text SecondsValue refuses, or one under 0.1, is a usage error.
        if (!seconds || *seconds < 0.1) {
            ReportUsage(output, "--printer-timeout: \"" + *timeout + "\" is not a number of seconds from 0.1 to 3600",
                        kCommand);
            return std::nullopt;
        }
        // Rounded to whole milliseconds: 2.5 gives 2500 ms and 0.1 gives 100 ms.
        options.fleet.printerTimeout = std::chrono::milliseconds(std::lround(*seconds * 1000.0));
    }
    return options;
}

// The profile's message with the file it is about.
int ProfileFailure(CliOutput& output, const std::string& path, const Notice& refusal) {
    // If the notice's detail already contains the path, the path is not printed a second time in
    // front of it.
    const bool namesFile = refusal.detail.find(path) != std::string::npos;
    output.err << kProgramName << ": " << (namesFile ? "" : path + ": ") << NoticeText(refusal) << '\n';
    return kExitFailure;
}

// A fixed IP address or MAC address can belong to one printer only, so such a profile is refused
// for more than one target.
bool SetsTheAddress(const SettingsProfile& profile) {
    return profile.ethernet.address.has_value() || profile.ethernet.mac.has_value();
}

int RefuseSharedAddress(CliOutput& output, std::size_t printers) {
    output.err << kProgramName << ": " << NoticeText(Notice::Error("PO_GSTR_PROFILE_FIXED_ADDRESS")) << " (" << printers
               << " printers)\n";
    return kExitFailure;
}

// The secrets the profile leaves out, asked for once for every printer: a
// key or PIN file given for a secret that is not needed is a mistake.
int ReadMissingSecrets(const CliArgs& args, CliOutput& output, SettingsProfile& profile) {
    // Builds the list of secrets the loaded profile lacks; only those may be read from files.
    const auto missing = MissingSecrets(profile);
    const auto needs = [&](SecretField field) {
        return std::find(missing.begin(), missing.end(), field) != missing.end();
    };
    if (args.Has("key-file") && !needs(SecretField::WifiKey)) {
        return ReportUsage(output, "--key-file: the profile holds its Wi-Fi key or sends none", kCommand);
    }
    if (args.Has("pin-file") && !needs(SecretField::VxmPin)) {
        return ReportUsage(output, "--pin-file: the profile holds its PIN or sets no device name", kCommand);
    }
    // Each secret is read once and stored in the profile, so BuildProfilePages and every printer
    // see the same value.
    for (SecretField field : missing) {
        auto secret = ReadSecretText(args, field == SecretField::WifiKey ? WifiKeySource() : PinSource());
        if (!secret) return ReportFailure(output, secret.notice());
        // Checked after each blocking read, so a Ctrl-C while waiting for input stops before the
        // next secret is asked for or anything is sent.
        if (output.cancel != nullptr && output.cancel->Cancelled()) return ReportFailure(output, CancelledNotice());
        SetSecret(profile, field, std::move(secret).value());
    }
    return kExitSuccess;
}

// Writes one line per page as "name: hex hex …"; the exit status is failure when the output stream
// went bad, for example on a closed pipe.
int PrintDryRun(CliOutput& output, const std::vector<ProfilePage>& pages) {
    for (const ProfilePage& page : pages) {
        output.out << page.name << ':';
        for (const PrinterCommand& command : page.commands) output.out << ' ' << ToHex(command);
        output.out << '\n';
    }
    output.out << std::flush;
    return output.out ? kExitSuccess : kExitFailure;
}

// "Applying: 12 of 256 printers done" on a terminal, rewritten in place.
class FleetProgress {
public:
    // Does nothing unless enabled, so the line is drawn only where the caller asks for a progress
    // line.
    FleetProgress(std::ostream& terminal, bool enabled, std::size_t total)
        : terminal_(terminal), enabled_(enabled), total_(total) {}
    // Erases the progress line only if one was drawn, so later output starts on a clean line.
    ~FleetProgress() {
        if (shown_) terminal_ << "\r\033[K" << std::flush;
    }
    void Finished(std::size_t done) {
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most once per 100 ms, but the final count (done == total) is always drawn.
        // last_ starts at the clock's epoch, so the first call always draws.
        if (!enabled_ || (done < total_ && now - last_ < std::chrono::milliseconds(100))) return;
        last_ = now;
        shown_ = true;
        terminal_ << "\rApplying: " << done << " of " << total_ << " printers done\033[K" << std::flush;
    }

private:
    std::ostream& terminal_;
    bool enabled_;
    std::size_t total_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// The steps run in order: options, profile, the named printers, the shared-address check, search
// setup, secrets, pages, dry run, search, then sending. Every local mistake is therefore reported
// before anything goes onto the network.
int RunApply(const CliArgs& args, CliOutput& output) {
    auto options = ReadOptions(args, output);
    if (!options) return kExitUsage;

    auto loaded = LoadProfileFile(options->profilePath);
    if (!loaded) return ProfileFailure(output, options->profilePath, loaded.notice());
    SettingsProfile profile = std::move(loaded).value();

    // The printers a link or a list names are known before anything is asked or sent.
    std::vector<ApplyTarget> targets;
    if (options->targetsPath) {
        auto read = ReadTargetsFile(*options->targetsPath);
        if (!read) return ReportFailure(output, read.notice());
        targets = std::move(read).value();
        // An empty list is accepted only for --dry-run, which needs no printer.
        if (targets.empty() && !output.dryRun) {
            output.err << kProgramName << ": " << *options->targetsPath << " names no printer\n";
            return kExitFailure;
        }
    } else if (!options->discover && output.link) {
        auto target = TargetFromLink(*output.link);
        if (!target) return ReportUsage(output, NoticeText(target.notice()), "--help");
        targets.push_back(std::move(target).value());
    }
    // Refused before any secret is asked for, because the number of named printers is already
    // known.
    if (SetsTheAddress(profile) && targets.size() > 1) return RefuseSharedAddress(output, targets.size());

    std::optional<SearchSetup> search;
    if (options->discover) {
        // ReadSearchSetup stores its own exit status here when it fails.
        int status = kExitUsage;
        search = ReadSearchSetup(args, output, kCommand, status);
        if (!search) return status;
    }

    // Runs before BuildProfilePages, because the pages need the secrets the profile left out.
    if (int status = ReadMissingSecrets(args, output, profile); status != kExitSuccess) return status;
    auto pages = BuildProfilePages(profile);
    if (!pages) return ProfileFailure(output, options->profilePath, pages.notice());
    if (pages->empty()) {
        output.err << kProgramName << ": " << options->profilePath << " sets nothing\n";
        return kExitFailure;
    }
    // The dry run comes after the pages are built but before any search or send.
    if (output.dryRun) return PrintDryRun(output, *pages);

    std::vector<std::string> pageNames;
    for (const ProfilePage& page : *pages) pageNames.push_back(page.name);
    if (search) {
        // The search starts only after the profile, secrets and pages have all been accepted.
        auto found = SearchPrinters(search->settings, search->localAddress, search->wait, output.cancel);
        if (!found) return ReportFailure(output, found.notice());
        targets = TargetsFromSearch(*found, search->tcp);
        if (targets.empty()) {
            // With no results, AllOk makes "ok" false, so a script still gets one JSON object.
            if (options->json) PrintApplyJson(output.out, pageNames, targets, {});
            output.err << "No printers answered.\n";
            return kExitFailure;
        }
        // Checked again here, because for --discover the number of printers is known only after
        // the search.
        if (SetsTheAddress(profile) && targets.size() > 1) return RefuseSharedAddress(output, targets.size());
    }
    // The verbose setting is copied into the TCP settings of each link or TCP target; other
    // targets are left unchanged.
    for (ApplyTarget& target : targets) {
        if (auto* state = std::get_if<LinkState>(&target.printer.target)) state->tcp.diagnostics = output.verbose;
        if (auto* tcp = std::get_if<TcpTarget>(&target.printer.target)) tcp->settings.diagnostics = output.verbose;
    }

    std::vector<FleetPrinter> printers;
    for (const ApplyTarget& target : targets) printers.push_back(target.printer);
    std::vector<PrinterResult> results;
    {
        FleetProgress progress(output.err, output.progressLine, printers.size());
        results = ApplyToFleet(printers, *pages, options->fleet, output.cancel,
                               [&](const PrinterResult&, std::size_t done) { progress.Finished(done); });
    }
    if (options->json) {
        PrintApplyJson(output.out, pageNames, targets, results);
    } else {
        PrintApplyTable(output.out, targets, results);
    }
    output.out << std::flush;
    const bool allTook = std::all_of(results.begin(), results.end(), [](const auto& r) { return r.ok(); });
    // Exit 0 requires every printer to have taken every page and the output to have been written
    // without a stream error.
    return allTook && output.out ? kExitSuccess : kExitFailure;
}

}  // namespace

// Builds the single apply entry for the command table; RunApply does the work.
std::vector<CliCommand> ApplyCommands() {
    CliCommand apply;
    apply.name = "apply";
    apply.summary = "send a saved settings profile to one printer, a list of printers or every printer found";
    apply.arguments = "PROFILE";
    apply.details =
        std::string(
            "Sends the pages of PROFILE (saved from Set Printer) page by page, in the dialog's order but\n"
            "wifi and then ethernet last: they can move a network printer to another address, so every\n"
            "other page reaches it first. A page that fails stops that printer. The printers: --link (or\n"
            "KELVAD_PRINTER_LINK), --targets FILE (one link per line, # comments), or --discover (every\n"
            "printer the network search finds, reached at its raw port). A profile with an unknown field\n"
            "or a refused value sends nothing; one that sets a fixed IP address or a MAC address goes to\n"
            "one printer only, as every printer would get the same address.\n\n"
            "A Wi-Fi key or PIN that the profile leaves out is asked for once, before anything is sent:\n"
            "from --key-file and --pin-file, or else one line each of standard input (not echoed on a\n"
            "terminal), never from an argument.\n\n"
            "Up to --jobs printers are served at once; each may take nothing for --printer-timeout seconds\n"
            "(connecting, writing, answering) before it is given up, and one that fails or stays silent\n"
            "holds up no other. Ctrl-C stops every printer and reports what was done.\n\n"
            "Output: a table of every printer with the pages it took, the page that failed and why; with\n"
            "--json one object: {\"ok\", \"pages\", \"printers\": [{\"printer\", \"link\", \"mac\", \"ok\",\n"
            "\"pagesTaken\", \"failedPage\", \"message\"}]}. Exit status 0 when every printer took every page,\n"
            "1 when one did not or none was found, 2 for a mistake in the command line. --dry-run prints\n"
            "each page's bytes as hex and sends nothing.\n\n") +
        kDiscoveryEnvironmentHelp;
    // Exactly one positional argument, the profile path.
    apply.minPositionals = 1;
    apply.maxPositionals = 1;
    apply.fileArguments = true;
    apply.options = {
        {"discover", "", "apply to every printer the network search finds"},
        {"targets", "FILE", "apply to the printers FILE names, one link per line"},
        {"jobs", "N", "printers served at once, 1 to 256 (default 16)"},
        {"printer-timeout", "SECONDS", "how long a printer may take nothing before it fails (default 30)"},
        {"json", "", "print the summary as JSON"},
        {"key-file", "PATH", "read the Wi-Fi key the profile leaves out from PATH (\"-\" for standard input)"},
        {"pin-file", "PATH", "read the PIN the profile leaves out from PATH (\"-\" for standard input)"},
    };
    // The search options are listed with a " (with --discover)" note; ReadOptions refuses
    // --timeout and --local without it.
    for (CliOption& option : SearchOptions()) {
        option.help += " (with --discover)";
        apply.options.push_back(std::move(option));
    }
    apply.run = RunApply;
    return {apply};
}

}  // namespace kelvad::cli
