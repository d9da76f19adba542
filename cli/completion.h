#pragma once
// Shell completion of kelvad-printer, from the command table: the commands,
// their options, the entries of list options, the link forms and files. Bash
// asks the program itself (a hidden "--complete" call), so what it offers is
// always what this build of the program takes.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_table.h"

namespace kelvad::cli {

struct Completion {
    std::vector<std::string> words;  // whole words that may stand where the last one is being typed
    bool files = false;              // file names fit there as well
};

// What may complete the last of `words` (the arguments after the program's
// name; the last one is the part typed so far, possibly empty). Words are
// matched without regard to case, as the program reads list entries.
Completion Complete(const std::vector<std::string>& words, const std::vector<CliCommand>& table);

// The hidden entry points, handled before the ordinary command line:
//   --complete WORD...  prints Complete's words, one a line, then "--files--"
//                       on a line of its own when file names fit too;
//   --bash-completion   prints the bash completion script.
// The exit status, or nothing when `arguments` is neither.
std::optional<int> RunCompletionRequest(const std::vector<std::string>& arguments,
                                        const std::vector<CliCommand>& table, std::ostream& out);

}  // namespace kelvad::cli
