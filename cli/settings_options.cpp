#include "cli/settings_options.h"

#include <cstdio>

#include "settings/code_page_table.h"

namespace kelvad::cli {

bool SwitchOption(const CliArgs& args, std::string_view name, bool ticked) {
    // 1 and 0 are switch values here, not indexes (they happen to agree).
    if (const auto value = args.Value(name); value && (*value == "1" || *value == "0")) return *value == "1";
    return args.Choice(name, {"off", "on"}, ticked ? 1 : 0) == 1;
}

int CodePageOption(const CliArgs& args, std::string_view name, int defaultRow) {
    return args.Choice(name, CodePageTable, defaultRow);
}

std::string CodePageHelp() {
    std::string text = "Code pages (give the label, quoted, its first word such as CP437, or #N):\n";
    for (std::size_t i = 0; i < kCodePageCount; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "  #%-2zu  ", i);
        text += line;
        text += CodePageTable[i].text;
        text += '\n';
    }
    return text;
}

}  // namespace kelvad::cli
