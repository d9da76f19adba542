// sequence: the sequence number page's Set.

#include "cli/command_table.h"
#include "settings/sequence_command.h"

namespace kelvad::cli {

std::vector<CliCommand> SequenceCommands() {
    CliCommand sequence;
    sequence.name = "sequence";
    sequence.summary = "set the sequence code and number";
    sequence.details =
        "The code is four ASCII characters: a longer code sends its first four, a shorter one is\n"
        "padded in front with 0. The number (0-65535) is sent in 16 bits.";
    sequence.options = {{"code", "CODE", "the sequence code (default \"001A\")"},
                        {"number", "N", "the sequence number (default 0001)"}};
    sequence.build = [](const CliArgs& args) -> Result<PrinterCommand> {
        return BuildSequenceCommand(
            {args.Text("code", kSequenceCodeDefault), args.NumberText("number", kSequenceNumberDefault)});
    };
    return {sequence};
}

}  // namespace kelvad::cli
