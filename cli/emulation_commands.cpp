// emulation ROW [ENTRY]: one row of the emulation ("BIG5") page and its Set.

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "settings/emulation_command.h"

namespace kelvad::cli {

namespace {

Result<PrinterCommand> BuildEmulation(const CliArgs& args) {
    const std::string rowName = *args.Positional(0);
    const EmulationRowSpec* spec = nullptr;
    for (const EmulationRowSpec& row : kEmulationRows) {
        if (EqualsIgnoringCase(row.name, rowName)) spec = &row;
    }
    if (!spec) {
        std::string rows;
        for (const EmulationRowSpec& row : kEmulationRows) rows += (rows.empty() ? "" : ", ") + std::string(row.name);
        args.UsageError("\"" + rowName + "\" is no emulation setting; one of " + rows);
        return PrinterCommand{};
    }
    int index = spec->defaultIndex;
    if (const auto entry = args.Positional(1)) {
        const auto found = FindChoice(spec->entries, *entry);
        if (!found) {
            args.UsageError(std::string(spec->name) + ": \"" + *entry + "\" is none of " + ChoiceHelp(spec->entries));
            return PrinterCommand{};
        }
        index = *found;
    }
    return BuildEmulationCommand(spec->row, index);
}

std::string RowsHelp() {
    std::string text =
        "ROW and its ENTRY (the displayed text without regard to case, or its index);\n"
        "without ENTRY the entry the page starts with is sent:\n";
    for (const EmulationRowSpec& row : kEmulationRows) {
        text += "  " + std::string(row.name) + ": ";
        int i = 0;
        for (const ChoiceEntry& entry : row.entries) {
            text += (i == 0 ? "\"" : ", \"") + std::string(entry.text) + "\"" + (i == row.defaultIndex ? "*" : "");
            ++i;
        }
        text += "\n";
    }
    return text + "(* the default)";
}

}  // namespace

std::vector<CliCommand> EmulationCommands() {
    CliCommand emulation;
    emulation.name = "emulation";
    emulation.summary = "set one emulation setting (emulation, language, speed, barcode width...)";
    emulation.arguments = "ROW [ENTRY]";
    emulation.details = RowsHelp();
    emulation.minPositionals = 1;
    emulation.maxPositionals = 2;
    emulation.build = BuildEmulation;
    return {emulation};
}

}  // namespace kelvad::cli
