// emulation ROW [ENTRY]: one row of the emulation ("BIG5") page and its Set.

#include "cli/command_table.h"
#include "cli/settings_options.h"

namespace kelvad::cli {

namespace {

// This is compared with each settings field's section to pick out the emulation page's rows.
constexpr std::string_view kSection = "emulation";

// The page's rows, each a field of its own command.
std::vector<const SettingField*> Rows() {
    // The rows keep the order of the settings table, which is the order the help text and the
    // completion use.
    std::vector<const SettingField*> rows;
    for (const SettingField& field : TheSettingsTable().fields) {
        if (field.section == kSection) rows.push_back(&field);
    }
    return rows;
}

// Positional(0) is always there because minPositionals is 1. The loop does not stop at the first
// match, so if two keys match, the later one wins. A usage error is recorded on `args`, and an
// empty command comes back.
Result<PrinterCommand> BuildEmulation(const CliArgs& args) {
    const std::string rowName = *args.Positional(0);
    const SettingField* row = nullptr;
    for (const SettingField* field : Rows()) {
        if (EqualsIgnoringCase(field->key, rowName)) row = field;
    }
    if (!row) {
        std::string names;
        for (const SettingField* field : Rows()) names += (names.empty() ? "" : ", ") + std::string(field->key);
        args.UsageError("\"" + rowName + "\" is no emulation setting; one of " + names);
        return PrinterCommand{};
    }
    SettingsProfile profile;
    // The row is set to its default first, so that leaving out ENTRY sends the entry the page
    // starts with.
    row->set(profile, row->defaultValue);
    if (const auto entry = args.Positional(1)) {
        const auto found = FindChoice(row->entries, *entry);
        if (!found) {
            args.UsageError(std::string(row->key) + ": \"" + *entry + "\" is none of " + ChoiceHelp(row->entries));
            return PrinterCommand{};
        }
        row->set(profile, *found);
    }
    // Only the row's own command is built, from a profile in which this row is the only field that
    // was set.
    return TheSettingsTable().commands[row->command].build(profile);
}

std::string RowsHelp() {
    std::string text =
        "ROW and its ENTRY (the displayed text without regard to case, its first word when only\n"
        "one entry starts so, or #N for the entry counted from 0);\n"
        "without ENTRY the entry the page starts with is sent:\n";
    for (const SettingField* row : Rows()) {
        text += "  " + std::string(row->key) + ": ";
        // std::get<int> throws std::bad_variant_access if a row's default is not an int. A star
        // marks the default, so entries A and B with default 1 read "\"A\", \"B\"*".
        const int defaultIndex = std::get<int>(row->defaultValue);
        for (std::size_t i = 0; i < row->entries.size(); ++i) {
            text += (i == 0 ? "\"" : ", \"") + row->entries[i] + "\"" +
                    (static_cast<int>(i) == defaultIndex ? "*" : "");
        }
        text += "\n";
    }
    return text + "(* the default)";
}

// The rows, then the entries of the row given.
std::vector<std::string> RowChoices(const std::vector<std::string>& given) {
    // With no words given, the choices are the row names; with one word, they are that row's
    // entries, matched without regard to case; with two or more words, the list is empty.
    std::vector<std::string> choices;
    for (const SettingField* row : Rows()) {
        if (given.empty()) choices.emplace_back(row->key);
        if (given.size() == 1 && EqualsIgnoringCase(row->key, given[0])) choices = row->entries;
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
