#pragma once
// Runs kelvad-printer's command line in-process with the real command table
// (only for tests that link kelvad_cli).

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"

namespace kelvad::test {

struct CliCall {
    int status = -1;
    std::string out;
    std::string err;
};

inline CliCall CallCli(const std::vector<std::string>& arguments, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::CliEnvironment env{in, out, err, std::nullopt};
    const int status = cli::RunCli(arguments, cli::CommandTable(), env);
    return {status, out.str(), err.str()};
}

// The hex line that --dry-run prints for `arguments`.
inline std::string DryRun(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--dry-run");
    CliCall call = CallCli(arguments);
    if (call.status != 0) return "exit " + std::to_string(call.status) + ": " + call.err;
    return call.out;
}

}  // namespace kelvad::test
