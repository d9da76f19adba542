#include "cli/command_table.h"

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
    for (Group group : groups) {
        for (auto& command : group()) table.push_back(std::move(command));
    }
    return table;
}

}  // namespace kelvad::cli
