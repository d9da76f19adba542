// raw and selftest: bytes that need no settings page.

#include "cli/command_table.h"
#include "settings/base_command.h"

namespace kelvad::cli {

namespace {

Result<PrinterCommand> BuildRaw(const CliArgs& args) {
    const auto file = args.Value("file");
    if (file && !args.Positionals().empty()) {
        args.UsageError("give the bytes as HEX or with --file, not both");
        return PrinterCommand{};
    }
    if (file) {
        auto content = ReadInputFile(args, *file);
        if (!content) return content.notice();
        return PrinterCommand(content->begin(), content->end());
    }
    if (args.Positionals().empty()) {
        args.UsageError("raw needs the bytes as HEX or --file PATH");
        return PrinterCommand{};
    }
    PrinterCommand bytes;
    for (const auto& text : args.Positionals()) {
        PrinterCommand part;
        if (!ParseHex(text, part)) {
            args.UsageError("\"" + text + "\" is not hex bytes (write them as 1F 73 02, 1f7302 or 0x1F,0x73)");
            continue;
        }
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

}  // namespace

std::vector<CliCommand> RawCommands() {
    CliCommand raw;
    raw.name = "raw";
    raw.summary = "send bytes given as hex text or read from a file";
    raw.arguments = "HEX... | --file PATH";
    raw.details =
        "Each HEX argument holds whole bytes: \"1F 73 02\", 1f7302 and 0x1F,0x73,0x02 are all accepted.\n"
        "The bytes go to the printer unchanged, in one send.";
    raw.options = {{"file", "PATH", "read the bytes from PATH instead (\"-\" for standard input)"}};
    raw.maxPositionals = kAnyCount;
    raw.build = BuildRaw;

    CliCommand selftest;
    selftest.name = "selftest";
    selftest.summary = "print the printer's self-test page (12 54)";
    selftest.build = [](const CliArgs&) -> Result<PrinterCommand> { return BuildSelfTestCommand(); };

    return {raw, selftest};
}

}  // namespace kelvad::cli
