#pragma once
// The commands of kelvad-printer. A command either builds the bytes of one
// printer command (the framework then prints them for --dry-run or sends them
// over the link), or runs on its own (listings).
//
// Adding a group of commands: write cli/<group>_commands.cpp defining
// `std::vector<CliCommand> <Group>Commands()`, declare it below and add one
// line to CommandTable() in command_table.cpp. The parser needs no change.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_args.h"
#include "common/bytes.h"
#include "common/result.h"
#include "common/transfer.h"
#include "link/send_piece.h"

namespace kelvad::cli {

struct CliOutput {
    std::ostream& out;
    std::ostream& err;
    // The common options, for commands that run on their own and send.
    bool dryRun = false;
    bool verbose = false;
    // For commands that run on their own and send: Ctrl-C, and whether a long
    // send shows its progress line on `err` (a terminal, not --quiet).
    const CancelFlag* cancel = nullptr;
    bool progressLine = false;
    // For commands that run on their own and send: --link, else the
    // KELVAD_PRINTER_LINK variable (then linkFromEnvironment).
    std::optional<std::string> link{};
    bool linkFromEnvironment = false;
};

inline constexpr std::size_t kAnyCount = std::numeric_limits<std::size_t>::max();

struct CliCommand {
    // One word, or a group and a word ("vxm params"): typed as separate arguments.
    std::string name;
    std::string summary;    // one line for the command list of --help
    std::string arguments;  // what follows the name in the usage line: "HEX... | --file PATH"
    std::string details;    // further paragraphs of the command's --help (may be empty)
    std::vector<CliOption> options;
    std::size_t minPositionals = 0;
    std::size_t maxPositionals = 0;  // kAnyCount for no limit
    // What the shell completion offers for an argument: file names, or the
    // entries that may follow the arguments already given.
    bool fileArguments = false;
    std::function<std::vector<std::string>(const std::vector<std::string>& given)> argumentChoices{};

    // A command that sends: the bytes, or the refusal (exit status 1; the
    // command line's own mistakes go to args.UsageError, exit status 2).
    std::function<Result<PrinterCommand>(const CliArgs&)> build;
    // A command that sends pieces streamed from files (raw --file), in place
    // of `build`: the pieces, or the refusal. The control's flag is the
    // operator's Ctrl-C, for a wait on standard input.
    std::function<Result<std::vector<SendPiece>>(const CliArgs&, const TransferControl&)> buildPieces;
    // A command that does not send: returns the exit status.
    std::function<int(const CliArgs&, CliOutput&)> run;
};

// Every command, in the order --help lists them.
std::vector<CliCommand> CommandTable();

// The words of a command's name ("vxm params": vxm, params).
std::vector<std::string> CommandWords(const std::string& name);

// The command whose name's words are the longest match at tokens[start...],
// with the number of those words in `wordCount`; null when none matches.
const CliCommand* MatchCommand(const std::vector<CliCommand>& table, const std::vector<std::string>& tokens,
                               std::size_t start, std::size_t& wordCount);

// The groups.
std::vector<CliCommand> RawCommands();    // raw, selftest
std::vector<CliCommand> PortsCommands();  // ports
std::vector<CliCommand> BaseCommands();   // base
std::vector<CliCommand>
BlackMarkCommands();  // blackmark enable|disable|length|width|print-after|cut-after|next-mark|next-cut
std::vector<CliCommand> VxmCommands();        // vxm params|name|model
std::vector<CliCommand> HeatTimeCommands();   // heattime
std::vector<CliCommand> Barcode2dCommands();  // barcode2d
std::vector<CliCommand> NetCommands();        // net ip|mac|duplex|dhcp
std::vector<CliCommand> WifiCommands();       // wifi
std::vector<CliCommand> SerialCommands();     // serial
std::vector<CliCommand> EmulationCommands();  // emulation ROW
std::vector<CliCommand> StatusCommands();     // status
std::vector<CliCommand> SequenceCommands();   // sequence
std::vector<CliCommand> DownloadCommands();   // firmware, logos, logos --preview
std::vector<CliCommand> DiscoverCommands();   // discover, reboot, netparams
std::vector<CliCommand> ApplyCommands();      // apply

}  // namespace kelvad::cli
