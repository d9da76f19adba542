/*
 * Assembles the full command table by calling each group's function in a fixed order and moving
 * its commands into one vector. It also matches typed tokens against command names split into
 * words. MatchCommand keeps the longest name whose words equal the tokens from `start` on, which
 * is how a two-word command is found after the common options have been read.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <sstream>

namespace kelvad::cli {

std::vector<CliCommand> CommandTable() {
    using Group = std::vector<CliCommand> (*)();
    // One line per group, in the order --help lists them.
    const Group groups[] = {
        RawCommands,       PortsCommands,     BaseCommands,     BlackMarkCommands, VxmCommands,
        HeatTimeCommands,  Barcode2dCommands, NetCommands,      WifiCommands,      SerialCommands,
        EmulationCommands, SequenceCommands,  DownloadCommands, DiscoverCommands,  StatusCommands, ApplyCommands,
    };
    std::vector<CliCommand> table;
    // A new table is built on each call; each group's function returns its commands by value, so
    // they are moved rather than copied.
    for (Group group : groups) {
        for (auto& command : group()) table.push_back(std::move(command));
    }
    return table;
}

std::vector<std::string> CommandWords(const std::string& name) {
    std::istringstream stream(name);
    std::vector<std::string> words;
    // Splits on whitespace, so repeated blanks collapse: "vxm  params" gives {"vxm", "params"},
    // and a blank name gives no words.
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

const CliCommand* MatchCommand(const std::vector<CliCommand>& table, const std::vector<std::string>& tokens,
                               std::size_t start, std::size_t& wordCount) {
    const CliCommand* best = nullptr;
    wordCount = 0;
    for (const auto& command : table) {
        const auto words = CommandWords(command.name);
        // Skips blank names, names no longer than the current best (so the first of equal length
        // wins) and names running past the tokens; with tokens "vxm params 5", "vxm params" wins
        // with 2 words.
        if (words.empty() || words.size() <= wordCount || start + words.size() > tokens.size()) continue;
        if (std::equal(words.begin(), words.end(), tokens.begin() + static_cast<std::ptrdiff_t>(start))) {
            best = &command;
            wordCount = words.size();
        }
    }
    return best;
}

}  // namespace kelvad::cli
