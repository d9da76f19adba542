#pragma once
// The settings commands' options, taken from the settings table: their names,
// help and defaults, and how their values reach the page's settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_args.h"
#include "cli/command_table.h"
#include "settings/setting_fields.h"
#include "settings/settings_profile.h"

namespace kelvad::cli {

// The code page rows as help text, one "  #N  label" line each.
std::string CodePageHelp();

// The table's command that the command line names so.
const SettingCommand& SettingCommandNamed(std::string_view name);

// The options of the command's fields that are options, in the page's order.
std::vector<CliOption> SettingOptions(const SettingCommand& command);

// The command's values in `profile`: the page's defaults, then every option
// given. A value the command line cannot take is a usage error; a number the
// page refuses (checked field by field, as the page does) is the refusal.
std::optional<Notice> ReadSettingOptions(const CliArgs& args, const SettingCommand& command,
                                         SettingsProfile& profile);

// The command's one field taken from its argument, or the page's default.
std::optional<Notice> ReadSettingArgument(const CliArgs& args, const SettingField& field, SettingsProfile& profile);

// A command that sends the table's command `name` built from its options.
CliCommand SettingsCliCommand(std::string_view name, std::string summary, std::string details = {});
// A command that sends the table's command `name`, whose one field is its
// optional argument; the field's help is the command's.
CliCommand SettingArgumentCommand(std::string_view name, std::string summary);

}  // namespace kelvad::cli
