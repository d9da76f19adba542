// blackmark ...: the Black mark page's buttons.

#include <string>

#include "cli/command_table.h"
#include "common/number_field.h"
#include "settings/black_mark_command.h"

namespace kelvad::cli {

namespace {

CliCommand Fixed(const char* word, const char* summary, PrinterCommand (*build)()) {
    CliCommand command;
    command.name = std::string("blackmark ") + word;
    command.summary = summary;
    command.build = [build](const CliArgs&) -> Result<PrinterCommand> { return build(); };
    return command;
}

CliCommand Distance(const char* word, const char* summary, BlackMarkDistance distance, const char* pageDefault) {
    CliCommand command;
    command.name = std::string("blackmark ") + word;
    command.summary = summary;
    command.arguments = "[MM]";
    command.details = std::string("MM is a whole number of millimetres from 0 to 8191, sent as dots (8 per mm);\n") +
                      "default " + pageDefault + ".";
    command.maxPositionals = 1;
    command.build = [distance, pageDefault](const CliArgs& args) -> Result<PrinterCommand> {
        auto millimetres = ParseNumberField(args.Positional(0).value_or(pageDefault));
        if (!millimetres) return millimetres.notice();
        return BuildBlackMarkDistanceCommand({distance, *millimetres});
    };
    return command;
}

}  // namespace

std::vector<CliCommand> BlackMarkCommands() {
    return {
        Fixed("enable", "switch black-mark detection on", [] { return BuildBlackMarkModeCommand(true); }),
        Fixed("disable", "switch black-mark detection off", [] { return BuildBlackMarkModeCommand(false); }),
        Distance("length", "set the black mark's length", BlackMarkDistance::Length, "300"),
        Distance("width", "set the black mark's width", BlackMarkDistance::Width, "10"),
        Distance("print-after", "set where printing starts after the mark", BlackMarkDistance::PrintAfter, "0"),
        Distance("cut-after", "set where the paper is cut after the mark", BlackMarkDistance::CutAfter, "0"),
        Fixed("next-mark", "test: print a line and feed to the next mark", BuildNextBlackMarkCommand),
        Fixed("next-cut", "test: cut the paper", BuildNextCutCommand),
    };
}

}  // namespace kelvad::cli
