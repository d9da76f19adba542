#pragma once
// The command line of kelvad-printer, from arguments to exit status. Kept free
// of the process (streams and the link variable come in), so tests drive it
// without starting the tool.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "common/notice.h"
#include "common/transfer.h"

namespace kelvad::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the link failed, or the printer logic refused a value
inline constexpr int kExitUsage = 2;    // a mistake in the command line

inline constexpr const char* kProgramName = "kelvad-printer";
inline constexpr const char* kLinkVariable = "KELVAD_PRINTER_LINK";

struct CliEnvironment {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    std::optional<std::string> linkVariable;  // the value of KELVAD_PRINTER_LINK, if set
    // Set by Ctrl-C (SIGINT, SIGTERM): the send stops, the port is closed as
    // it would be after a failure, and the command exits with 1, "Cancelled".
    const CancelFlag* cancel = nullptr;
    // `err` is a terminal: a send that takes a while shows its progress there
    // on one updating line (unless --quiet).
    bool errIsTerminal = false;
};

// The options every command takes (--link, --dry-run...), given before the command or after it.
const std::vector<CliOption>& GlobalOptions();

// The command line's way of sending: the progress line on output.err while
// the send takes a while (when output.progressLine), Ctrl-C cancels.
Outcome SendWithProgressLine(const CliOutput& output, const std::function<Outcome(const TransferControl&)>& send);

// `arguments` without the program name.
int RunCli(const std::vector<std::string>& arguments, const std::vector<CliCommand>& table, CliEnvironment& env);

}  // namespace kelvad::cli
