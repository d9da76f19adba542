// barcode2d: the 2D barcode page.

#include <iterator>
#include <string>

#include "cli/command_table.h"
#include "common/text.h"
#include "settings/barcode_2d_command.h"

namespace kelvad::cli {

namespace {

// "enable"/"disable", the list's own texts, or the list index.
int SwitchIndex(const CliArgs& args) {
    const auto given = args.Positional(0);
    if (!given) return Barcode2dValue{}.switchIndex;
    const std::string_view shortNames[] = {"enable", "disable"};
    for (int i = 0; i < static_cast<int>(std::size(kBarcode2dTexts)); ++i) {
        if (EqualsIgnoringCase(*given, shortNames[i]) || EqualsIgnoringCase(*given, kBarcode2dTexts[i]) ||
            *given == std::to_string(i)) {
            return i;
        }
    }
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
        "Also takes the page's texts (\"2D Barcode Enable\", \"2D Barcode Disable\") or their\n"
        "number 0 or 1. Default: enable.";
    barcode.maxPositionals = 1;
    barcode.build = [](const CliArgs& args) { return Build2dBarcodeCommand({SwitchIndex(args)}); };
    return {barcode};
}

}  // namespace kelvad::cli
