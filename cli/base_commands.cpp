// base: the Base page's stored settings in one command.

#include <span>

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "cli/settings_options.h"
#include "settings/base_command.h"
#include "settings/code_page_table.h"

namespace kelvad::cli {

namespace {

Result<PrinterCommand> BuildBase(const CliArgs& args) {
    const BaseSettings defaults;
    BaseSettings s;
    s.codePageRow = CodePageOption(args, "code-page", defaults.codePageRow);
    s.baudRateIndex = args.Choice("baud-rate", BaudRateTexts, defaults.baudRateIndex);
    s.parityIndex = args.Choice("parity", kBaseParityTexts, defaults.parityIndex);
    s.characterIndex = args.Choice("character", kBaseCharacterTexts, defaults.characterIndex);
    s.densityIndex = args.Choice("density", kBaseDensityTexts, defaults.densityIndex);
    s.charsPerLineIndex = args.Choice("chars-per-line", kBaseCharsPerLineTexts, defaults.charsPerLineIndex);
    s.buzzer = SwitchOption(args, "buzzer", defaults.buzzer);
    s.drawer = SwitchOption(args, "drawer", defaults.drawer);
    s.cutter = SwitchOption(args, "cutter", defaults.cutter);
    s.buzzerAfterPrint = SwitchOption(args, "buzzer-after-print", defaults.buzzerAfterPrint);
    s.autoReprint = SwitchOption(args, "auto-reprint", defaults.autoReprint);
    return BuildBaseCommand(s);
}

}  // namespace

std::vector<CliCommand> BaseCommands() {
    CliCommand base;
    base.name = "base";
    base.summary = "set baud rate, parity, code page, font, density, characters per line and the switches";
    base.details =
        "Every option left out takes the Base page's default. Lists take the text the page shows\n"
        "(any case), its first word when only one entry starts so (CP437, 9600), or #N for the\n"
        "entry counted from 0; switches take on or off (or 1 or 0).\n\n" +
        CodePageHelp();
    base.options = {
        {"code-page", "PAGE", "code page (default CHINESE; list above)", ChoiceTexts(CodePageTable)},
        {"baud-rate", "RATE", "4800, 9600, 19200, 38400, 57600 or 115200 (default 19200)", ChoiceTexts(BaudRateTexts)},
        {"parity", "PARITY", "None, Odd or Even (default None)", ChoiceTexts(kBaseParityTexts)},
        {"character", "FONT", "Font-A, Font-B or Font-C (default Font-A)", ChoiceTexts(kBaseCharacterTexts)},
        {"density", "DENSITY", "Normal or Dark (default Normal)", ChoiceTexts(kBaseDensityTexts)},
        {"chars-per-line", "N", "characters per line, 48 or 40 (default 48)", ChoiceTexts(kBaseCharsPerLineTexts)},
        {"buzzer", "on|off", "buzzer (default on)", SwitchChoices()},
        {"drawer", "on|off", "cash drawer (default on)", SwitchChoices()},
        {"cutter", "on|off", "cutter (default on)", SwitchChoices()},
        {"buzzer-after-print", "on|off", "sound the buzzer after printing (default off)", SwitchChoices()},
        {"auto-reprint", "on|off", "reprint the last receipt automatically (default off)", SwitchChoices()},
    };
    base.build = BuildBase;
    return {base};
}

}  // namespace kelvad::cli
