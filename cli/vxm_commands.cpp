// vxm params|name|model: the VXM page's three commands.

#include <span>

#include "cli/choice_texts.h"
#include "cli/command_table.h"
#include "cli/secret_input.h"
#include "cli/settings_options.h"
#include "common/number_field.h"
#include "settings/code_page_table.h"
#include "settings/vxm_command.h"

namespace kelvad::cli {

namespace {

// The VXM page lists the baud rates from 9600 on.
std::span<const std::string_view> VxmBaudRates() {
    return std::span<const std::string_view>(BaudRateTexts).subspan(kVxmBaudRateFirst);
}

Result<PrinterCommand> BuildParams(const CliArgs& args) {
    const VxmParameters defaults;
    VxmParameters p;
    p.baudRateIndex = args.Choice("baud-rate", VxmBaudRates(), defaults.baudRateIndex);
    p.codePageRow = CodePageOption(args, "code-page", defaults.codePageRow);
    p.densityIndex = args.Choice("density", kVxmDensityTexts, defaults.densityIndex);
    p.fontIndex = args.Choice("font", kVxmFontTexts, defaults.fontIndex);
    p.lineEndIndex = args.Choice("line-end", kVxmLineEndTexts, defaults.lineEndIndex);
    // Read and range-checked field by field, as the page does, so the first
    // faulty field is the one reported.
    const std::pair<const char*, std::int32_t*> fields[] = {
        {"idle-time", &p.idleTime}, {"off-time", &p.offTime}, {"max-feed", &p.maxFeed}, {"page-length", &p.pageLength}};
    for (const auto& [name, target] : fields) {
        auto number = ParseNumberField(args.NumberText(name, std::to_string(*target)));
        if (!number) return number.notice();
        auto checked = CheckVxmNumber(*number);
        if (!checked) return checked.notice();
        *target = *number;
    }
    return BuildVxmParameterCommand(p);
}

// The PIN, like a Wi-Fi key, never comes from an argument (the process list
// shows arguments): from --pin-file, or else one line of standard input.
Result<std::string> PinText(const CliArgs& args) {
    return ReadSecretText(args, PinSource());
}

Result<PrinterCommand> BuildName(const CliArgs& args) {
    const std::string deviceName = args.Text("device-name", "");
    // The name is refused before anyone is asked for a PIN.
    if (auto refused = BuildVxmDeviceNameCommand({deviceName, "-"}); !refused) return refused;
    auto pin = PinText(args);
    if (!pin) return pin.notice();
    return BuildVxmDeviceNameCommand({deviceName, *pin});
}

Result<PrinterCommand> BuildModel(const CliArgs& args) {
    return BuildVxmModelNameCommand({args.Text("model-name", ""), args.Text("serial", "")});
}

}  // namespace

std::vector<CliCommand> VxmCommands() {
    CliCommand params;
    params.name = "vxm params";
    params.summary = "set baud rate, code page, density, font, line end, idle and off time, feed and page length";
    params.details =
        "Every option left out takes the VXM page's default. Lists take the text the page shows\n"
        "(any case), its first word when only one entry starts so (CP437, 9600), or #N for the\n"
        "entry counted from 0. The four numbers are whole numbers from 0 to 65535.\n\n" +
        CodePageHelp();
    params.options = {
        {"baud-rate", "RATE", "9600, 19200, 38400, 57600 or 115200 (default 9600)", ChoiceTexts(VxmBaudRates())},
        {"code-page", "PAGE", "code page (default UNICODE; list above)", ChoiceTexts(CodePageTable)},
        {"density", "DENSITY", "Low, Normal or Dark (default Low)", ChoiceTexts(kVxmDensityTexts)},
        {"font", "FONT", "A-12*24, B-9*24, C-9*17, D-8*16 or E-16*18 (default A-12*24)", ChoiceTexts(kVxmFontTexts)},
        {"line-end", "END", "the CHS/Line list: LF(0x0A) or CR(0x0D) (default CR(0x0D))",
         ChoiceTexts(kVxmLineEndTexts)},
        {"idle-time", "S", "idle time in seconds (default 0)"},
        {"off-time", "S", "off time in seconds (default 0)"},
        {"max-feed", "MM", "maximum feed in millimetres (default 200)"},
        {"page-length", "MM", "page length in millimetres (default 200)"},
    };
    params.build = BuildParams;

    CliCommand name;
    name.name = "vxm name";
    name.summary = "set the device name and its PIN";
    name.details =
        "Both are needed; they are sent as UTF-8 text. The PIN is read from --pin-file, or else as\n"
        "one line of standard input (not echoed on a terminal); it is never taken from an argument.\n"
        "It holds at most 259 characters. --dry-run prints the bytes, PIN included.";
    name.options = {
        {"device-name", "NAME", "the device name"},
        {"pin-file", "PATH", "read the PIN from PATH (\"-\" for all of standard input)"},
    };
    name.build = BuildName;

    CliCommand model;
    model.name = "vxm model";
    model.summary = "set the model name and the serial number";
    model.details = "Both are needed; they are sent as UTF-8 text.";
    model.options = {
        {"model-name", "NAME", "the model name"},
        {"serial", "SERIAL", "the serial number"},
    };
    model.build = BuildModel;

    return {params, name, model};
}

}  // namespace kelvad::cli
