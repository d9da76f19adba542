/*
 * Turns a command line into an exit status. Common options before the command go into Globals, and
 * MatchCommand picks the command from the table. The remaining tokens are split into command
 * options and positionals on a CliArgs, which also collects usage errors. Help and version are
 * answered next. A command with `run` then gets a CliOutput and does its own work; any other
 * command is built into SendPieces, which are printed as hex for --dry-run or sent over the parsed
 * link with a progress line. Usage mistakes print every recorded error and a help hint and exit
 * with 2, while failures print one notice line and exit with 1.
 */
#include "cli/cli_runner.h"

#include <algorithm>
#include <cerrno>
#include <iomanip>
#include <ostream>

#include "cli/link_target.h"
#include "cli/progress_line.h"
#include "common/text.h"
#include "link/send_source.h"

namespace kelvad::cli {

// A function-local static, so the parser, the help text and the completion share one table built
// on first use; an empty valueName marks a flag, any other takes a value.
const std::vector<CliOption>& GlobalOptions() {
    static const std::vector<CliOption> options = {
        {"link", "LINK", "the printer link (below); default: $KELVAD_PRINTER_LINK"},
        {"dry-run", "", "print the command's bytes as hex and send nothing (no link needed)"},
        {"verbose", "", "also report success and the network diagnostics on standard error"},
        {"quiet", "", "no progress line while a long send runs"},
        {"help", "", "show this help, or a command's help after its name"},
        {"version", "", "show the version"},
    };
    return options;
}

namespace {

// The common options as parsed, filled both before and after the command's name; a later --link
// overwrites an earlier one, and a flag once set stays set.
struct Globals {
    std::optional<std::string> link;
    bool dryRun = false;
    bool verbose = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// An option needs a '-' and at least one more character, so a lone "-" is a positional, and so is
// a negative number.
bool IsOptionToken(const std::string& token) {
    if (token.size() < 2 || token[0] != '-') return false;
    return !(token[1] >= '0' && token[1] <= '9');  // "-5" is a value, not an option
}

// Linear search by exact name; the pointer points into `options` and is valid only as long as that
// vector lives.
const CliOption* FindOption(const std::vector<CliOption>& options, std::string_view name) {
    auto it = std::find_if(options.begin(), options.end(), [&](const CliOption& o) { return o.name == name; });
    return it == options.end() ? nullptr : &*it;
}

// Names not listed here are ignored, and `value` matters only for link, so "--link=" sets an empty
// link text rather than none.
void ApplyGlobal(Globals& globals, const std::string& name, const std::string& value) {
    if (name == "link")
        globals.link = value;
    else if (name == "dry-run")
        globals.dryRun = true;
    else if (name == "verbose")
        globals.verbose = true;
    else if (name == "quiet")
        globals.quiet = true;
    else if (name == "help")
        globals.help = true;
    else if (name == "version")
        globals.version = true;
}

// Reads the option at tokens[i] (advancing past its value). Command options
// go into args, common ones into globals. false after recording a usage error.
bool TakeOption(const std::vector<std::string>& tokens, std::size_t& i, const std::vector<CliOption>* commandOptions,
                Globals& globals, CliArgs& args) {
    const std::string& token = tokens[i];
    // "-h" is the only short option; any other single-dash token such as "-x" is refused by the
    // prefix test below.
    if (token == "-h") {
        globals.help = true;
        return true;
    }
    // rfind at position 0 is a prefix test for "--".
    if (token.rfind("--", 0) != 0) {
        args.UsageError("unknown option \"" + token + "\"");
        return false;
    }
    std::string name = token.substr(2);
    std::optional<std::string> value;
    // Only the first '=' splits, so the value may hold more: "--link=file:a=b" gives name "link"
    // and value "file:a=b".
    if (auto equals = name.find('='); equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
    }
    // The command's options are searched first, so a command option shadows a common one of the
    // same name.
    const CliOption* option = commandOptions ? FindOption(*commandOptions, name) : nullptr;
    const bool isCommandOption = option != nullptr;
    if (!option) option = FindOption(GlobalOptions(), name);
    if (!option) {
        args.UsageError("unknown option \"--" + name + "\"" +
                        (commandOptions ? "" : " (a command's options follow the command's name)"));
        return false;
    }
    if (option->valueName.empty()) {
        if (value) {
            args.UsageError("--" + name + " takes no value");
            return false;
        }
    } else if (!value) {
        if (i + 1 >= tokens.size()) {
            args.UsageError("--" + name + " needs " + option->valueName);
            return false;
        }
        // The next token is taken whatever it looks like, so "--link --verbose" makes "--verbose"
        // the link; advancing i makes the caller's loop skip it.
        value = tokens[++i];
    }
    if (!isCommandOption) {
        // Flags pass an empty value, which ApplyGlobal ignores for them.
        ApplyGlobal(globals, name, value.value_or(""));
    } else if (option->valueName.empty()) {
        args.SetFlag(name);
    } else {
        args.SetValue(name, *value);
    }
    return true;
}

// Two passes: the widest label first, then each label padded to it, so the help texts line up in
// one column.
void PrintOptions(std::ostream& out, const std::vector<CliOption>& options) {
    std::size_t width = 0;
    auto label = [](const CliOption& o) { return "--" + o.name + (o.valueName.empty() ? "" : " " + o.valueName); };
    for (const auto& o : options) width = std::max(width, label(o).size());
    for (const auto& o : options) {
        out << "  " << std::left << std::setw(static_cast<int>(width)) << label(o) << "  " << o.help << '\n';
    }
}

// Same alignment as PrintOptions, on command names.
void PrintCommandList(std::ostream& out, const std::vector<const CliCommand*>& commands) {
    std::size_t width = 0;
    for (const auto* c : commands) width = std::max(width, c->name.size());
    for (const auto* c : commands) {
        out << "  " << std::left << std::setw(static_cast<int>(width)) << c->name << "  " << c->summary << '\n';
    }
}

void PrintHelp(std::ostream& out, const std::vector<CliCommand>& table) {
    out << "Usage: " << kProgramName << " [--link LINK] [--dry-run] [--verbose] [--quiet] COMMAND [ARGS]\n"
        << "  or:  " << kProgramName << " COMMAND --help\n\n"
        << "Sends commands to a receipt printer over any of its links.\n\n"
        << "Commands:\n";
    std::vector<const CliCommand*> all;
    for (const auto& c : table) all.push_back(&c);
    PrintCommandList(out, all);
    out << "\nOptions:\n";
    PrintOptions(out, GlobalOptions());
    out << "\nLinks (LINK):\n"
           "  tcp://A.B.C.D[:PORT]     network printer, raw port 9100 unless PORT is given\n"
           "  serial:DEVICE[?OPTIONS]  serial port, e.g. serial:/dev/ttyUSB0?baud=115200&flow=rtscts;\n"
           "                           OPTIONS: baud=N data=5..8 parity=none|odd|even stop=1|2\n"
           "                           flow=none|xonxoff|rtscts joined by '&'; what is left out is\n"
           "                           9600 baud, 8 data bits, no parity, 1 stop bit, no flow control\n"
           "  lp:DEVICE                parallel port, e.g. lp:/dev/lp0\n"
           "  usb[:DEVICE]             the supported USB printer that is plugged in (or that usblp node)\n"
           "  cups:QUEUE               a CUPS print queue, sent as raw data\n"
           "  file:PATH                append the exact bytes to a file, or hand them to the program\n"
           "                           reading a named pipe (scripts and tests)\n"
           "\nOutput and exit status:\n"
           "  A command that reached the printer prints nothing and exits with 0 (with --verbose the\n"
           "  link's confirmation, such as \"Set success\", goes to standard error).\n"
           "  1: the printer could not be reached, a value was refused, a file could not be read,\n"
           "     or the send was cancelled (Ctrl-C: \"Cancelled\"); the message and the system's\n"
           "     reason go to standard error.\n"
           "  2: a mistake in the command line.\n"
           "  A send that takes longer than half a second shows its progress on standard error\n"
           "  while that is a terminal (not with --quiet).\n";
}

void PrintCommandHelp(std::ostream& out, const CliCommand& command) {
    out << "Usage: " << kProgramName << " [--link LINK] [--dry-run] [--verbose] " << command.name
        << (command.arguments.empty() ? "" : " " + command.arguments) << "\n\n"
        << command.summary << '\n';
    // The newline is added only when the details lack one, so the Options heading keeps exactly
    // one blank line before it; the emptiness test makes back() valid.
    if (!command.details.empty()) out << '\n' << command.details << (command.details.back() == '\n' ? "" : "\n");
    if (!command.options.empty()) {
        out << "\nOptions:\n";
        PrintOptions(out, command.options);
    }
    out << "\nSee " << kProgramName << " --help for the links and the exit status.\n";
}

// The notice's text, followed by ": " and its detail (such as the system's reason) when it has
// one.
std::string NoticeLine(const Notice& notice) {
    std::string text = notice.Text();
    if (!notice.detail.empty()) text += ": " + notice.detail;
    return text;
}

int Failure(CliEnvironment& env, const Notice& notice) {
    env.err << kProgramName << ": " << NoticeLine(notice) << '\n';
    return kExitFailure;
}

// What the command sends, as pieces; a command that builds bytes gives one.
Result<std::vector<SendPiece>> BuildPieces(const CliCommand& command, const CliArgs& args,
                                           const TransferControl& control) {
    // buildPieces wins when a command sets both; a build result becomes a single Bytes piece, and
    // its refusal is passed on as the notice.
    if (command.buildPieces) return command.buildPieces(args, control);
    Result<PrinterCommand> bytes = command.build(args);
    if (!bytes) return bytes.notice();
    return std::vector<SendPiece>{SendPiece::Bytes(std::move(bytes).value())};
}

// Bytes turned to text at a time by a dry run.
constexpr std::size_t kHexSlice = 16 * 1024;

// --dry-run: the bytes as one hex line, streamed, so a file of any size (or
// a device that never ends) is printed in bounded memory until Ctrl-C.
int PrintHex(CliEnvironment& env, const std::vector<SendPiece>& pieces, const TransferControl& control) {
    // The source must be opened before Next; a notice from Open is a refusal and ends the dry run
    // with 1.
    SendSource source(pieces);
    if (auto refused = source.Open()) return Failure(env, *refused);
    bool first = true;
    std::string text;  // one slice's hex at a time, its buffer reused
    // Cleared so that errno after a failed write reports that failure; when the stream failed
    // without setting it, EIO is used instead.
    errno = 0;
    // Stops when standard output fails (a closed pipe, a full disk); that case is reported after
    // the loop.
    while (env.out) {
        ByteView chunk;
        const SendSource::Step step = source.Next(chunk, control);
        if (step == SendSource::Step::End) break;
        if (step == SendSource::Step::Failed) return Failure(env, source.Failure());
        // Checking control.Cancelled() as well as the step stops a Ctrl-C seen between chunks
        // before another chunk is printed.
        if (step == SendSource::Step::Cancelled || control.Cancelled()) return Failure(env, CancelledNotice());
        // In slices, so the text takes a small buffer whatever the chunk's size.
        for (std::size_t at = 0; at < chunk.size(); at += kHexSlice) {
            // Only the very first slice starts without a space; a 40000-byte chunk becomes slices
            // of 16384, 16384 and 7232 bytes, each after the first preceded by a space.
            text.assign(first ? "" : " ");
            AppendHex(chunk.subspan(at, std::min(kHexSlice, chunk.size() - at)), text);
            env.out << text;
            first = false;
        }
    }
    // Output that never arrived (a full disk, a closed pipe) is no success.
    if (env.out) env.out << '\n' << std::flush;
    if (!env.out) {
        const int error = errno ? errno : EIO;
        env.err << kProgramName << ": cannot write to standard output: " << OsReason(error) << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

// Prints each recorded error on its own line, then one hint such as "Try 'kelvad-printer
// --help'.".
int UsageFailure(CliEnvironment& env, const std::vector<std::string>& errors, const std::string& helpHint) {
    for (const auto& error : errors) env.err << kProgramName << ": " << error << '\n';
    env.err << "Try '" << kProgramName << " " << helpHint << "'.\n";
    return kExitUsage;
}

}  // namespace

// The ProgressLine lives on this call's stack and the callback captures it by reference, so the
// control must not be kept past `send`.
Outcome SendWithProgressLine(const CliOutput& output, const std::function<Outcome(const TransferControl&)>& send) {
    // The line is gone before the caller reports the outcome.
    ProgressLine progress(output.err, output.progressLine);
    const TransferControl control{[&](std::uint64_t sent, std::uint64_t total) { progress.Update(sent, total); },
                                  output.cancel};
    return send(control);
}

int RunCli(const std::vector<std::string>& tokens, const std::vector<CliCommand>& table, CliEnvironment& env) {
    Globals globals;
    CliArgs args(env.in);

    // Common options before the command.
    std::size_t i = 0;
    // Stops at the first non-option token (the command's name), at "--" or at the end; a token
    // like "-5" stops here and is taken as the command.
    for (; i < tokens.size() && IsOptionToken(tokens[i]) && tokens[i] != "--"; ++i) {
        // Mistakes before the command point to the general --help.
        if (!TakeOption(tokens, i, nullptr, globals, args)) return UsageFailure(env, args.UsageErrors(), "--help");
    }
    // The "--" is only a separator and is skipped, so the next token is read as the command.
    if (i < tokens.size() && tokens[i] == "--") ++i;
    // Version is answered before help and before any check that a command was given.
    if (globals.version) {
        env.out << kProgramName << ' ' << KELVAD_VERSION << '\n';
        return kExitSuccess;
    }
    if (i >= tokens.size()) {
        if (globals.help) {
            PrintHelp(env.out, table);
            return kExitSuccess;
        }
        return UsageFailure(env, {"no command given"}, "--help");
    }

    std::size_t wordCount = 0;
    // Longest match: "vxm params" wins over a one-word "vxm", and wordCount tells how many tokens
    // the name used.
    const CliCommand* command = MatchCommand(table, tokens, i, wordCount);
    if (!command) {
        // A group's name alone ("vxm"): list its commands.
        std::vector<const CliCommand*> group;
        for (const auto& c : table) {
            // Every command whose first word is this token, so "vxm" and "vxm bogus" both list the
            // vxm commands.
            if (CommandWords(c.name).front() == tokens[i]) group.push_back(&c);
        }
        if (group.empty()) return UsageFailure(env, {"unknown command \"" + tokens[i] + "\""}, "--help");
        // Help is searched for in all tokens, including those after "--" and after the group's
        // name.
        const bool help = std::find(tokens.begin(), tokens.end(), "--help") != tokens.end() ||
                          std::find(tokens.begin(), tokens.end(), "-h") != tokens.end() || globals.help;
        std::ostream& stream = help ? env.out : env.err;
        if (!help) stream << kProgramName << ": \"" << tokens[i] << "\" needs one of its commands:\n";
        PrintCommandList(stream, group);
        // With help the list goes to standard output and exits with 0; otherwise it goes to
        // standard error and exits with 2.
        return help ? kExitSuccess : kExitUsage;
    }
    const std::string commandHint = command->name + " --help";

    bool onlyPositionals = false;
    // After the first "--" every token, even another "--" or one starting with '-', is a
    // positional.
    for (std::size_t j = i + wordCount; j < tokens.size(); ++j) {
        if (!onlyPositionals && tokens[j] == "--") {
            onlyPositionals = true;
        } else if (!onlyPositionals && IsOptionToken(tokens[j])) {
            // After a mistaken option its value cannot be told from an argument: stop there.
            if (!TakeOption(tokens, j, &command->options, globals, args)) break;
        } else {
            args.AddPositional(tokens[j]);
        }
    }
    // Help is answered before the usage errors are reported, so "raw --help --bogus" still prints
    // help; "raw --bogus --help" does not, because the loop broke at --bogus.
    if (globals.help) {
        PrintCommandHelp(env.out, *command);
        return kExitSuccess;
    }
    if (globals.version) {
        env.out << kProgramName << ' ' << KELVAD_VERSION << '\n';
        return kExitSuccess;
    }
    const std::size_t count = args.Positionals().size();
    // With maxPositionals at kAnyCount the upper bound can never be exceeded.
    if (count < command->minPositionals || count > command->maxPositionals) {
        if (command->maxPositionals == 0) {
            args.UsageError(command->name + " takes no arguments (\"" + args.Positionals().front() + "\")");
        } else {
            args.UsageError(command->name + " takes " +
                            (command->arguments.empty() ? std::string("other arguments") : command->arguments));
        }
    }
    // Option and count errors are reported together, before anything is built or sent.
    if (!args.UsageErrors().empty()) return UsageFailure(env, args.UsageErrors(), commandHint);

    // Built for every command, though only a command with `run` uses it; that command gets the
    // link as text, unparsed.
    CliOutput output{env.out, env.err, globals.dryRun, globals.verbose};
    output.cancel = env.cancel;
    output.progressLine = env.errIsTerminal && !globals.quiet;
    std::optional<std::string> linkText = globals.link;
    // An empty variable counts as unset, while --link, even with an empty value, wins over the
    // variable.
    if (!linkText && env.linkVariable && !env.linkVariable->empty()) linkText = env.linkVariable;
    output.link = linkText;
    // True only when the text came from the variable, not from --link.
    output.linkFromEnvironment = linkText && !globals.link;
    // A command with `run` handles --dry-run and the link itself; its status is returned as it
    // stands.
    if (command->run) return command->run(args, output);

    // The link is checked before anything is built, so a mistyped link shows up
    // in a dry run too; only the send needs one.
    std::optional<LinkTarget> link;
    if (linkText) {
        auto parsed = ParseLinkTarget(*linkText);
        // An unparsable link is a usage mistake (exit 2), even with --dry-run, and even though a
        // dry run never uses it.
        if (!parsed) return UsageFailure(env, {parsed.notice().Text()}, "--help");
        link = std::move(parsed).value();
    }

    // While building, only the cancel flag is passed: no progress callback.
    const TransferControl stopOnly{nullptr, env.cancel};
    Result<std::vector<SendPiece>> pieces = BuildPieces(*command, args, stopOnly);
    // Building may record usage errors on args; they are checked before the refusal, so exit 2
    // takes precedence over 1.
    if (!args.UsageErrors().empty()) return UsageFailure(env, args.UsageErrors(), commandHint);
    if (!pieces) return Failure(env, pieces.notice());
    // A Ctrl-C while the command read its input (a key typed at a prompt)
    // must not send what was half read.
    if (stopOnly.Cancelled()) return Failure(env, CancelledNotice());
    // A dry run needs no link and prints what would have been sent.
    if (globals.dryRun) return PrintHex(env, *pieces, stopOnly);
    if (!link) {
        return UsageFailure(
            env, {"no printer link: give --link LINK or set " + std::string(kLinkVariable) + " (or use --dry-run)"},
            "--help");
    }
    // --verbose turns on the network diagnostics of the link.
    link->state.tcp.diagnostics = globals.verbose;
    const Outcome outcome = SendWithProgressLine(output, [&](const TransferControl& control) {
        // The pieces are moved into the send, so they are not used after it.
        return SendOverLink(*link, std::move(pieces).value(), true, control);
    });
    if (!outcome.ok()) return Failure(env, outcome.failure());
    // On success the link's confirmation is shown only with --verbose, without the program-name
    // prefix that failures get.
    if (globals.verbose && outcome.notice()) env.err << NoticeLine(*outcome.notice()) << '\n';
    return kExitSuccess;
}

}  // namespace kelvad::cli
