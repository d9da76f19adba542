/*
 * Turns the settings table's commands into command-line commands: each field that has an option
 * name becomes a --option. The build step starts from a fresh profile, resets every field to its
 * default, overlays the options that were given, and passes the profile to the command's own
 * build. For choice and switch fields the field's aliases are tried before CliArgs::Choice.
 * Numbers go through the page's reader and check. Addresses and MACs use the same reader and raise
 * a usage error when it fails.
 */
#include "cli/settings_options.h"

#include <cstdio>
#include <cstdlib>

#include "cli/choice_texts.h"
#include "settings/code_page_table.h"
#include "settings/field_text.h"

namespace kelvad::cli {

namespace {

// A check box as --NAME on|off (or 1|0, or the index #0 off, #1 on); `ticked`
// when not given.
bool SwitchOption(const CliArgs& args, std::string_view name, bool ticked) {
    // 1 and 0 are switch values here, not indexes (they happen to agree).
    if (const auto value = args.Value(name); value && (*value == "1" || *value == "0")) return *value == "1";
    // The fallback index follows `ticked`, so an absent option keeps the given state.
    return args.Choice(name, {"off", "on"}, ticked ? 1 : 0) == 1;
}

// What the command line says a value is not, for the kinds that it reads as a
// profile does.
std::string NotAValue(const SettingField& field) {
    if (field.kind == FieldKind::Address) return "is not a dotted IPv4 address (A.B.C.D)";
    return "is not six decimal bytes separated by '.' (0.17.34.51.68.255)";
}

// The option's value; nothing when it is not given or is a usage error.
// `refusal` takes the page's refusal of a number.
std::optional<FieldValue> OptionValue(const CliArgs& args, const SettingField& field, std::optional<Notice>& refusal) {
    const auto text = args.Value(field.option);
    if (!text) return std::nullopt;
    switch (field.kind) {
        case FieldKind::Choice:
            if (const auto alias = FindFieldAlias(field, *text)) return FieldValue(*alias);
            // An alias wins over the entry list; otherwise Choice matches the entries and falls
            // back to the field's default index.
            return FieldValue(args.Choice(field.option, field.entries, std::get<int>(field.defaultValue)));
        case FieldKind::Switch:
            if (const auto alias = FindFieldAlias(field, *text)) return FieldValue(*alias == 1);
            return FieldValue(SwitchOption(args, field.option, std::get<bool>(field.defaultValue)));
        case FieldKind::Number: {
            auto value = ReadFieldValue(field, *text);
            // The check runs only on a value that was read. A read failure sets the refusal
            // instead, so each field yields at most one refusal.
            if (value && field.check) refusal = field.check(*value);
            if (!value) refusal = value.notice();
            if (refusal) return std::nullopt;
            return std::move(value).value();
        }
        case FieldKind::Address:
        case FieldKind::Mac: {
            auto value = ReadFieldValue(field, *text);
            if (value) return std::move(value).value();
            args.UsageError("--" + std::string(field.option) + ": \"" + *text + "\" " + NotAValue(field));
            return std::nullopt;
        }
        case FieldKind::Text:
        case FieldKind::Secret: return FieldValue(*text);
    }
    return std::nullopt;
}

}  // namespace

std::string CodePageHelp() {
    std::string text = "Code pages (give the label, quoted, its first word such as CP437, or #N):\n";
    for (std::size_t i = 0; i < kCodePageCount; ++i) {
        char line[16];
        // %-2zu pads the index to two columns, so one-digit and two-digit indexes line up.
        std::snprintf(line, sizeof line, "  #%-2zu  ", i);
        text += line;
        text += CodePageTable[i].text;
        text += '\n';
    }
    return text;
}

const SettingCommand& SettingCommandNamed(std::string_view name) {
    const SettingCommand* command = FindSettingCommand(name);
    // Every settings command of the command line is in the table; a name
    // missing there is a mistake in the program, seen on its first run.
    if (!command) std::abort();
    return *command;
}

std::vector<CliOption> SettingOptions(const SettingCommand& command) {
    std::vector<CliOption> options;
    for (const SettingField* field : FieldsOf(command)) {
        // A field without an option name gets no --option, but ReadSettingOptions still resets it
        // to its default.
        if (field->option.empty()) continue;
        std::vector<std::string> choices;
        if (field->kind == FieldKind::Choice) choices = field->entries;
        if (field->kind == FieldKind::Switch) choices = SwitchChoices();
        options.push_back({std::string(field->option), std::string(field->valueName), FieldHelp(*field), choices});
    }
    return options;
}

std::optional<Notice> ReadSettingOptions(const CliArgs& args, const SettingCommand& command,
                                         SettingsProfile& profile) {
    std::optional<Notice> first;
    for (const SettingField* field : FieldsOf(command)) {
        // Because every field is reset before any option is read, an option left out sends the
        // field's default, not what the profile held before.
        field->set(profile, field->defaultValue);
        if (field->option.empty()) continue;
        std::optional<Notice> refusal;
        if (auto value = OptionValue(args, *field, refusal)) field->set(profile, *value);
        // Keeps the first refusal but goes on reading, so usage errors in the later options are
        // still reported in the same run.
        if (refusal && !first) first = std::move(refusal);
    }
    return first;
}

std::optional<Notice> ReadSettingArgument(const CliArgs& args, const SettingField& field, SettingsProfile& profile) {
    field.set(profile, field.defaultValue);
    const auto text = args.Positional(0);
    if (!text) return std::nullopt;
    auto value = ReadFieldValue(field, *text);
    if (!value) return value.notice();
    field.set(profile, *value);
    return std::nullopt;
}

CliCommand SettingsCliCommand(std::string_view name, std::string summary, std::string details) {
    const SettingCommand& command = SettingCommandNamed(name);
    CliCommand cli;
    cli.name = std::string(name);
    cli.summary = std::move(summary);
    cli.details = std::move(details);
    cli.options = SettingOptions(command);
    // Captures the table entry by reference, so the lambda relies on that entry living as long as
    // the CliCommand does.
    cli.build = [&command](const CliArgs& args) -> Result<PrinterCommand> {
        SettingsProfile profile;
        if (auto refused = ReadSettingOptions(args, command, profile)) return *refused;
        return command.build(profile);
    };
    return cli;
}

CliCommand SettingArgumentCommand(std::string_view name, std::string summary) {
    const SettingCommand& command = SettingCommandNamed(name);
    // Only the command's first field is read, from the single positional argument; an absent
    // argument leaves its default.
    const SettingField& field = *FieldsOf(command).front();
    CliCommand cli;
    cli.name = std::string(name);
    cli.summary = std::move(summary);
    cli.arguments = "[" + std::string(field.valueName) + "]";
    cli.details = FieldHelp(field);
    cli.maxPositionals = 1;
    cli.build = [&command, &field](const CliArgs& args) -> Result<PrinterCommand> {
        SettingsProfile profile;
        if (auto refused = ReadSettingArgument(args, field, profile)) return *refused;
        return command.build(profile);
    };
    return cli;
}

}  // namespace kelvad::cli
