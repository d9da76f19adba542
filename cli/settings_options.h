#pragma once
// Option helpers shared by the commands of the settings pages.

#include <string>
#include <string_view>

#include "cli/cli_args.h"

namespace kelvad::cli {

// A check box as --NAME on|off (or 1|0); `ticked` when not given.
bool SwitchOption(const CliArgs& args, std::string_view name, bool ticked);

// The code page option: a row's label (any case) or its row number.
int CodePageOption(const CliArgs& args, std::string_view name, int defaultRow);

// The code page rows as help text, one "  N  label (value)" line each.
std::string CodePageHelp();

}  // namespace kelvad::cli
