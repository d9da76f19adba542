#pragma once
// Runs kelvad-printer's command line in-process (only for tests that link
// kelvad_cli): with the real command table, or with a test's own.

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/command_table.h"

namespace kelvad::test {

struct CliCall {
    int status = -1;
    std::string out;
    std::string err;
};

// `linkVariable` stands for the KELVAD_PRINTER_LINK environment variable.
inline CliCall CallCli(const std::vector<cli::CliCommand>& table, const std::vector<std::string>& arguments,
                       const std::string& input = {}, std::optional<std::string> linkVariable = std::nullopt) {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::CliEnvironment env{in, out, err, std::move(linkVariable)};
    const int status = cli::RunCli(arguments, table, env);
    return {status, out.str(), err.str()};
}

inline CliCall CallCli(const std::vector<std::string>& arguments, const std::string& input = {}) {
    return CallCli(cli::CommandTable(), arguments, input);
}

// The hex line that --dry-run prints for `arguments`.
inline std::string DryRun(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--dry-run");
    CliCall call = CallCli(arguments);
    if (call.status != 0) return "exit " + std::to_string(call.status) + ": " + call.err;
    return call.out;
}

}  // namespace kelvad::test
