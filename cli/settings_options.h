#pragma once
// Option helpers shared by the commands of the settings pages.

#include <string>
#include <string_view>

#include "cli/cli_args.h"

namespace kelvad::cli {

// A check box as --NAME on|off (or 1|0, or the index #0 off, #1 on); `ticked`
// when not given.
bool SwitchOption(const CliArgs& args, std::string_view name, bool ticked);

// The code page option: a row's label (any case), its first word, or its row
// number as "#N".
int CodePageOption(const CliArgs& args, std::string_view name, int defaultRow);

// The code page rows as help text, one "  #N  label" line each.
std::string CodePageHelp();

}  // namespace kelvad::cli
