// barcode2d: the 2D barcode page.

#include <iterator>
#include <string>

#include "cli/command_table.h"
#include "common/choice_list.h"
#include "common/text.h"
#include "settings/barcode_2d_command.h"

namespace kelvad::cli {

namespace {

// enable|on|1 or disable|off|0, the list's own texts, or "#N" for the list
// index (#0 is enable).
int SwitchIndex(const CliArgs& args) {
    const auto given = args.Positional(0);
    if (!given) return Barcode2dValue{}.switchIndex;
    const std::string_view shortNames[][3] = {{"enable", "on", "1"}, {"disable", "off", "0"}};
    for (int i = 0; i < static_cast<int>(std::size(kBarcode2dTexts)); ++i) {
        for (std::string_view name : shortNames[i]) {
            if (EqualsIgnoringCase(*given, name)) return i;
        }
    }
    if (const auto index = FindChoice(kBarcode2dTexts, *given)) return *index;
    args.UsageError("\"" + *given + "\" is neither enable nor disable");
    return 0;
}

}  // namespace

std::vector<CliCommand> Barcode2dCommands() {
    CliCommand barcode;
    barcode.name = "barcode2d";
    barcode.summary = "switch the 2D barcode function on or off";
    barcode.arguments = "[enable|disable]";
    barcode.details =
        "Also takes on or off, 1 or 0, the page's texts (\"2D Barcode Enable\", \"2D Barcode Disable\")\n"
        "or their index #0 or #1. Default: enable.";
    barcode.maxPositionals = 1;
    barcode.argumentChoices = [](const std::vector<std::string>& given) {
        return given.empty() ? std::vector<std::string>{"enable", "disable"} : std::vector<std::string>{};
    };
    barcode.build = [](const CliArgs& args) { return Build2dBarcodeCommand({SwitchIndex(args)}); };
    return {barcode};
}

}  // namespace kelvad::cli
