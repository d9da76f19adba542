// emulation ROW [ENTRY]: one row of the emulation ("BIG5") page and its Set.

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "settings/emulation_command.h"

namespace kelvad::cli {

namespace {

Result<PrinterCommand> BuildEmulation(const CliArgs& args) {
    const std::string rowName = *args.Positional(0);
    const EmulationRowInfo* info = nullptr;
    for (const EmulationRowInfo& row : kEmulationRows) {
        if (EqualsIgnoringCase(row.name, rowName)) info = &row;
    }
    if (!info) {
        std::string rows;
        for (const EmulationRowInfo& row : kEmulationRows) rows += (rows.empty() ? "" : ", ") + std::string(row.name);
        args.UsageError("\"" + rowName + "\" is no emulation setting; one of " + rows);
        return PrinterCommand{};
    }
    int index = info->defaultIndex;
    if (const auto entry = args.Positional(1)) {
        const auto found = FindChoice(info->entries, *entry);
        if (!found) {
            args.UsageError(std::string(info->name) + ": \"" + *entry + "\" is none of " + ChoiceHelp(info->entries));
            return PrinterCommand{};
        }
        index = *found;
    }
    return BuildEmulationCommand(info->row, index);
}

std::string RowsHelp() {
    std::string text =
        "ROW and its ENTRY (the displayed text without regard to case, its first word when only\n"
        "one entry starts so, or #N for the entry counted from 0);\n"
        "without ENTRY the entry the page starts with is sent:\n";
    for (const EmulationRowInfo& row : kEmulationRows) {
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

// The rows, then the entries of the row given.
std::vector<std::string> RowChoices(const std::vector<std::string>& given) {
    std::vector<std::string> choices;
    for (const EmulationRowInfo& row : kEmulationRows) {
        if (given.empty()) choices.emplace_back(row.name);
        if (given.size() == 1 && EqualsIgnoringCase(row.name, given[0])) choices = ChoiceTexts(row.entries);
    }
    return choices;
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
    emulation.argumentChoices = RowChoices;
    emulation.build = BuildEmulation;
    return {emulation};
}

}  // namespace kelvad::cli
