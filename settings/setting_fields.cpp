// The settings table itself: every page's fields, page by page, in the order
// the page shows them.

#include "settings/setting_fields.h"

#include <array>
#include <utility>

#include "settings/black_mark_command.h"
#include "settings/code_page_table.h"
#include "settings/emulation_command.h"
#include "settings/network_parameter_command.h"
#include "settings/setting_table_builder.h"

namespace kelvad {

namespace {

// The pages in the order ProfileSections returns them; each name is the section key used by the
// Section calls, the profile and FindSettingField, paired with its tab caption's text id.
constexpr ProfileSection kSections[] = {
    {"base", "PO_PRINTER_SET_DLG_BASE"},         {"ethernet", "PO_PRINTER_SET_DLG_EHTERNET"},
    {"wifi", "PO_PRINTER_SET_DLG_WIFI"},         {"black-mark", "PO_PRINTER_SET_DLG_BM"},
    {"vxm", "PO_PRINTER_SET_DLG_VXM"},           {"heat-time", "PO_PRINTER_SET_DLG_HEART_TIME"},
    {"barcode-2d", "PO_PRINTER_SET_DLG_2D_BAR"}, {"serial-interface", "PO_PRINTER_SET_DLG_SERIAL"},
    {"emulation", "PO_PRINTER_SET_DLG_BIG5"},    {"sequence", "PO_PRINTER_SET_DLG_OTHER"},
};

// The help of a list that the command line quotes with its indexes.
constexpr std::string_view kQuotedChoices = "{choices}; default \"{default}\"";

// Registers the base page: one command built from the whole BaseSettings, six list fields and five
// switches, all read and written through the same slot.
void AddBase(TableBuilder& t) {
    // The slot is a function reaching the profile's member for this command; every Command and
    // Field given it shares that member.
    const Slot<BaseSettings> base{[](SettingsProfile& p) -> auto& { return p.base; }};
    t.Section("base");
    t.Command("base", base, BuildBaseCommand);
    t.Field(base, &BaseSettings::codePageRow,
            {.key = "code-page", .option = "code-page", .valueName = "PAGE",
             .help = "code page (default {default}; list above)", .kind = FieldKind::Choice,
             .entries = ChoiceTexts(CodePageTable)});
    t.Field(base, &BaseSettings::baudRateIndex,
            {.key = "baud-rate", .option = "baud-rate", .valueName = "RATE", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(BaudRateTexts)});
    t.Field(base, &BaseSettings::parityIndex,
            {.key = "parity", .option = "parity", .valueName = "PARITY", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kBaseParityTexts)});
    t.Field(base, &BaseSettings::characterIndex,
            {.key = "character", .option = "character", .valueName = "FONT", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kBaseCharacterTexts)});
    t.Field(base, &BaseSettings::densityIndex,
            {.key = "density", .option = "density", .valueName = "DENSITY", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kBaseDensityTexts)});
    t.Field(base, &BaseSettings::charsPerLineIndex,
            {.key = "chars-per-line", .option = "chars-per-line", .valueName = "N",
             .help = "characters per line, {list} (default {default})", .kind = FieldKind::Choice,
             .entries = ChoiceTexts(kBaseCharsPerLineTexts)});
    // Adds one switch field whose command-line option is the same text as its profile key.
    const auto check = [&](std::string_view key, bool BaseSettings::*member, std::string_view help) {
        t.Field(base, member,
                {.key = key, .option = key, .valueName = "on|off", .help = help, .kind = FieldKind::Switch});
    };
    check("buzzer", &BaseSettings::buzzer, "buzzer (default {default})");
    check("drawer", &BaseSettings::drawer, "cash drawer (default {default})");
    check("cutter", &BaseSettings::cutter, "cutter (default {default})");
    check("buzzer-after-print", &BaseSettings::buzzerAfterPrint, "sound the buzzer after printing (default {default})");
    check("auto-reprint", &BaseSettings::autoReprint, "reprint the last receipt automatically (default {default})");
}

// The ethernet page has four commands (address, DHCP, MAC, duplex), each with its own slot under
// the profile's ethernet member.
void AddEthernet(TableBuilder& t) {
    t.Section("ethernet");
    const Slot<NetAddressValues> address{[](SettingsProfile& p) -> auto& { return p.ethernet.address; }};
    // The trailing true appears only here in the table: this command's three addresses are given
    // only in full, so no page default silently changes how the printer is reached.
    t.Command("net ip", address, BuildIpSetCommand, true);
    t.Field(address, &NetAddressValues::ip,
            {.key = "ip", .option = "ip", .valueName = "A.B.C.D", .help = "IP address (default {default})",
             .kind = FieldKind::Address});
    t.Field(address, &NetAddressValues::subnetMask,
            {.key = "subnet-mask", .option = "subnet-mask", .valueName = "A.B.C.D",
             .help = "subnet mask (default {default})", .kind = FieldKind::Address});
    t.Field(address, &NetAddressValues::gateway,
            {.key = "gateway", .option = "gateway", .valueName = "A.B.C.D",
             .help = "default gateway (default {default})", .kind = FieldKind::Address});

    const Slot<int> dhcp{[](SettingsProfile& p) -> auto& { return p.ethernet.dhcpIndex; }};
    t.Command("net dhcp", dhcp, BuildDhcpCommand);
    // Whole binds the field to the slot's entire value, an int index rather than a struct member,
    // so its default is passed explicitly.
    t.Whole(dhcp, kDhcpDefaultIndex,
            {.key = "dhcp", .option = "dhcp", .valueName = "CHOICE", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kDhcpEntries)});

    const Slot<MacFields> mac{[](SettingsProfile& p) -> auto& { return p.ethernet.mac; }};
    t.Command("net mac", mac, BuildMacSetCommand);
    // The MAC defaults to six copies of kMacFieldDefault; the check hands the six fields to
    // ParseMacFields and reports its refusal, so they are judged together.
    t.Whole(mac, MacFields{kMacFieldDefault, kMacFieldDefault, kMacFieldDefault, kMacFieldDefault, kMacFieldDefault,
                           kMacFieldDefault},
            {.key = "mac", .option = "mac", .valueName = "B1.B2.B3.B4.B5.B6",
             .help = "the MAC address in decimal (default {default})", .kind = FieldKind::Mac},
            [](const MacFields& fields) { return RefusalOf(ParseMacFields(fields)); });

    const Slot<int> duplex{[](SettingsProfile& p) -> auto& { return p.ethernet.duplexIndex; }};
    t.Command("net duplex", duplex, BuildDuplexSetCommand);
    t.Whole(duplex, kNetDuplexDefaultIndex,
            {.key = "duplex-mode", .option = "duplex-mode", .valueName = "MODE", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kDuplexEntries)});
}

// Checks a key by building a whole Wi-Fi command that carries it with the given security, reusing
// the builder's rules rather than restating them; the key goes to the WPA or WEP member to match
// that security.
std::optional<Notice> WifiKeyRefusal(const std::string& key, WifiSecurity security) {
    WifiValues values;
    values.ssid = "-";
    values.security = security;
    (security == WifiSecurity::Wpa ? values.wpaKey : values.wepKey) = key;
    return RefusalOf(BuildWifiCommand(values));
}

// The Wi-Fi page is one command over the whole WifiValues; its keys are Secret fields, each with a
// test of whether the chosen security sends it.
void AddWifi(TableBuilder& t) {
    const Slot<WifiValues> wifi{[](SettingsProfile& p) -> auto& { return p.wifi; }};
    t.Section("wifi");
    t.Command("wifi", wifi, BuildWifiCommand);
    t.Field(
        wifi, &WifiValues::ssid,
        {.key = "ssid", .option = "ssid", .valueName = "NAME", .help = "network name (required; at most {max} bytes)",
         .kind = FieldKind::Text, .max = static_cast<std::int32_t>(kWifiMaxTextBytes)},
        [](const std::string& ssid) {
            // The ssid is checked under open security with no keys, so a refusal here concerns the
            // ssid alone.
            WifiValues values;
            values.ssid = ssid;
            values.security = WifiSecurity::Open;
            return RefusalOf(BuildWifiCommand(values));
        });
    t.Field(wifi, &WifiValues::modeIndex,
            {.key = "mode", .option = "mode", .valueName = "MODE", .help = kQuotedChoices, .kind = FieldKind::Choice,
             .entries = ChoiceTexts(kWifiModeEntries)});
    // Built by WifiSecurityField because the profile holds a WifiSecurity value, not an index; the
    // aliases open and wpa name indices 0 and 1.
    t.WifiSecurityField(wifi, {.key = "security", .option = "security", .valueName = "SECURITY",
                               .help = "{choices}, or open, wpa; default {default}", .kind = FieldKind::Choice,
                               .aliases = {{"open", 0}, {"wpa", 1}}, .noneText = "none (as WEP)"});
    t.Field(wifi, &WifiValues::wpaTypeIndex,
            {.key = "wpa-type", .option = "wpa-type", .valueName = "TYPE", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kWpaTypeEntries)});
    // TKIP is accepted as another name for entry 1, whose page text is spelled differently.
    t.Field(wifi, &WifiValues::wpaEncryptionIndex,
            {.key = "encryption", .option = "encryption", .valueName = "ENCRYPTION",
             .help = "{choices}, or TKIP for \"TPIK\"; default \"{default}\"", .kind = FieldKind::Choice,
             .entries = ChoiceTexts(kWpaEncryptionEntries), .aliases = {{"TKIP", 1}}});
    // The WPA key counts as sent only when the security is Wpa, and is checked under Wpa.
    t.Secret(
        wifi, &WifiValues::wpaKey, {.key = "wpa-key", .kind = FieldKind::Secret, .secret = SecretField::WifiKey},
        [](const WifiValues& w) { return w.security == WifiSecurity::Wpa; },
        [](const std::string& key) { return WifiKeyRefusal(key, WifiSecurity::Wpa); });
    t.Field(wifi, &WifiValues::wepTypeIndex,
            {.key = "wep-type", .option = "wep-type", .valueName = "TYPE", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kWepTypeEntries)});
    // NoneChosen also counts for the WEP key, matching the security field's noneText "none (as
    // WEP)".
    t.Secret(
        wifi, &WifiValues::wepKey, {.key = "wep-key", .kind = FieldKind::Secret, .secret = SecretField::WifiKey},
        [](const WifiValues& w) { return w.security == WifiSecurity::Wep || w.security == WifiSecurity::NoneChosen; },
        [](const std::string& key) { return WifiKeyRefusal(key, WifiSecurity::Wep); });
}

// Black mark page: one on/off command with no name of its own and four distance commands, each
// with its own slot and command-line name.
void AddBlackMark(TableBuilder& t) {
    t.Section("black-mark");
    const Slot<bool> detection{[](SettingsProfile& p) -> auto& { return p.blackMark.detection; }};
    // With an empty name, FindSettingCommand never returns this command; the lambda gives the
    // builder call the Result<PrinterCommand> return type.
    t.Command("", detection, [](bool enable) -> Result<PrinterCommand> { return BuildBlackMarkModeCommand(enable); });
    // Two buttons on the page, two commands on the command line: no default.
    t.Whole(detection, true,
            {.key = "detection", .kind = FieldKind::Switch, .aliases = {{"disable", 0}, {"enable", 1}}});

    // One row per distance: its profile key, the command line's name for its command, the distance
    // it sends and the slot holding its millimetres.
    struct Distance {
        const char* key;
        const char* command;
        BlackMarkDistance which;
        Slot<std::int32_t> slot;
    };
    const Distance distances[] = {
        {"length", "blackmark length", BlackMarkDistance::Length,
         {[](SettingsProfile& p) -> auto& { return p.blackMark.lengthMm; }}},
        {"width", "blackmark width", BlackMarkDistance::Width,
         {[](SettingsProfile& p) -> auto& { return p.blackMark.widthMm; }}},
        {"print-after", "blackmark print-after", BlackMarkDistance::PrintAfter,
         {[](SettingsProfile& p) -> auto& { return p.blackMark.printAfterMm; }}},
        {"cut-after", "blackmark cut-after", BlackMarkDistance::CutAfter,
         {[](SettingsProfile& p) -> auto& { return p.blackMark.cutAfterMm; }}},
    };
    // Each distance's BlackMarkDistance is captured by both the builder and the check, so a value
    // is judged exactly as it would be sent.
    for (const Distance& d : distances) {
        const BlackMarkDistance which = d.which;
        t.Command(d.command, d.slot,
                  [which](std::int32_t mm) { return BuildBlackMarkDistanceCommand({which, mm}); });
        // Indexed by the enum's value, so kBlackMarkDefaultMillimetres lists the four defaults in
        // BlackMarkDistance order; min is left at 0.
        t.Whole(d.slot, kBlackMarkDefaultMillimetres[static_cast<std::size_t>(which)],
                {.key = d.key, .valueName = "MM",
                 .help = "MM is a whole number of millimetres from {min} to {max}, sent as dots (8 per mm);\n"
                         "default {default}.",
                 .kind = FieldKind::Number, .max = kMaxBlackMarkMillimetres},
                [which](std::int32_t mm) { return RefusalOf(BuildBlackMarkDistanceCommand({which, mm})); });
    }
}

// VXM page: three commands (parameters, device name with PIN, model name with serial), each over
// its own part of the profile's vxm member.
void AddVxm(TableBuilder& t) {
    t.Section("vxm");
    const Slot<VxmParameters> parameters{[](SettingsProfile& p) -> auto& { return p.vxm.parameters; }};
    t.Command("vxm params", parameters, BuildVxmParameterCommand);
    std::vector<std::string> baudRates = ChoiceTexts(BaudRateTexts);
    // The VXM list drops the first kVxmBaudRateFirst shared rates, so VXM index 0 is that shared
    // entry; if it were 2, VXM index 0 would be shared entry 2.
    baudRates.erase(baudRates.begin(), baudRates.begin() + kVxmBaudRateFirst);
    t.Field(parameters, &VxmParameters::baudRateIndex,
            {.key = "baud-rate", .option = "baud-rate", .valueName = "RATE", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = std::move(baudRates)});
    t.Field(parameters, &VxmParameters::codePageRow,
            {.key = "code-page", .option = "code-page", .valueName = "PAGE",
             .help = "code page (default {default}; list above)", .kind = FieldKind::Choice,
             .entries = ChoiceTexts(CodePageTable)});
    t.Field(parameters, &VxmParameters::densityIndex,
            {.key = "density", .option = "density", .valueName = "DENSITY", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kVxmDensityTexts)});
    t.Field(parameters, &VxmParameters::fontIndex,
            {.key = "font", .option = "font", .valueName = "FONT", .help = "{list} (default {default})",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kVxmFontTexts)});
    t.Field(parameters, &VxmParameters::lineEndIndex,
            {.key = "line-end", .option = "line-end", .valueName = "END",
             .help = "the CHS/Line list: {list} (default {default})", .kind = FieldKind::Choice,
             .entries = ChoiceTexts(kVxmLineEndTexts)});
    // Adds a numeric field ranging from 0 (min is not set) to 65535, whose check reports whatever
    // CheckVxmNumber refuses.
    const auto number = [&](std::string_view key, std::int32_t VxmParameters::*member, std::string_view valueName,
                            std::string_view help) {
        t.Field(
            parameters, member,
            {.key = key, .option = key, .valueName = valueName, .help = help, .kind = FieldKind::Number, .max = 65535},
            [](std::int32_t value) { return RefusalOf(CheckVxmNumber(value)); });
    };
    number("idle-time", &VxmParameters::idleTime, "S", "idle time in seconds (default {default})");
    number("off-time", &VxmParameters::offTime, "S", "off time in seconds (default {default})");
    number("max-feed", &VxmParameters::maxFeed, "MM", "maximum feed in millimetres (default {default})");
    number("page-length", &VxmParameters::pageLength, "MM", "page length in millimetres (default {default})");

    const Slot<VxmDeviceName> name{[](SettingsProfile& p) -> auto& { return p.vxm.deviceName; }};
    t.Command("vxm name", name, BuildVxmDeviceNameCommand);
    // Each half of the name command is checked with "-" in the other half, so one value can be
    // checked without the other; model name and serial work the same way.
    t.Field(name, &VxmDeviceName::deviceName,
            {.key = "device-name", .option = "device-name", .valueName = "NAME", .help = "the device name"},
            [](const std::string& text) { return RefusalOf(BuildVxmDeviceNameCommand({text, "-"})); });
    // The PIN counts as sent with every device-name command, whatever the other values.
    t.Secret(
        name, &VxmDeviceName::pin, {.key = "pin", .kind = FieldKind::Secret, .secret = SecretField::VxmPin},
        [](const VxmDeviceName&) { return true; },
        [](const std::string& pin) { return RefusalOf(BuildVxmDeviceNameCommand({"-", pin})); });

    const Slot<VxmModelName> model{[](SettingsProfile& p) -> auto& { return p.vxm.modelName; }};
    t.Command("vxm model", model, BuildVxmModelNameCommand);
    t.Field(model, &VxmModelName::modelName,
            {.key = "model-name", .option = "model-name", .valueName = "NAME", .help = "the model name"},
            [](const std::string& text) { return RefusalOf(BuildVxmModelNameCommand({text, "-"})); });
    t.Field(model, &VxmModelName::serial,
            {.key = "serial", .option = "serial", .valueName = "SERIAL", .help = "the serial number"},
            [](const std::string& text) { return RefusalOf(BuildVxmModelNameCommand({"-", text})); });
}

// Three single-command pages: heat time, 2D barcode and the printer's serial interface.
void AddSmallPages(TableBuilder& t) {
    t.Section("heat-time");
    const Slot<HeatTimeValue> heat{[](SettingsProfile& p) -> auto& { return p.heatTime; }};
    t.Command("heattime", heat, BuildHeatTimeCommand);
    // Unlike the VXM numbers this range has a lower bound, and the check builds the real command
    // from the value alone.
    t.Field(heat, &HeatTimeValue::microseconds,
            {.key = "heat-time", .valueName = "US",
             .help = "US is the time in microseconds, a whole number from {min} to {max} (default {default}).",
             .kind = FieldKind::Number, .min = kMinHeatTime, .max = kMaxHeatTime},
            [](std::int32_t value) { return RefusalOf(BuildHeatTimeCommand({value})); });

    t.Section("barcode-2d");
    const Slot<Barcode2dValue> barcode{[](SettingsProfile& p) -> auto& { return p.barcode2d; }};
    t.Command("barcode2d", barcode, Build2dBarcodeCommand);
    // The aliases follow the list order, Enable at 0 and Disable at 1: on and 1 select index 0,
    // off and 0 select index 1, the reverse of their usual meaning as numbers.
    t.Field(barcode, &Barcode2dValue::switchIndex,
            {.key = "type", .valueName = "enable|disable",
             .help = "Also takes on or off, 1 or 0, the page's texts (\"2D Barcode Enable\", \"2D Barcode Disable\")\n"
                     "or their index #0 or #1. Default: {default}.",
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kBarcode2dTexts),
             .aliases = {{"enable", 0}, {"on", 0}, {"1", 0}, {"disable", 1}, {"off", 1}, {"0", 1}}});

    t.Section("serial-interface");
    // The fields fill the same SerialInterfaceValues the serial page reads, so the profile and the
    // page share indices.
    const Slot<SerialInterfaceValues> serial{[](SettingsProfile& p) -> auto& { return p.serialInterface; }};
    t.Command("serial", serial, BuildSerialInterfaceCommand);
    t.Field(serial, &SerialInterfaceValues::dataBitsIndex,
            {.key = "data-bits", .option = "data-bits", .valueName = "BITS", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kDataBitsEntries)});
    t.Field(serial, &SerialInterfaceValues::parityIndex,
            {.key = "parity", .option = "parity", .valueName = "PARITY", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kParityEntries)});
    t.Field(serial, &SerialInterfaceValues::stopBitsIndex,
            {.key = "stop-bits", .option = "stop-bits", .valueName = "BITS", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kStopBitsEntries)});
    t.Field(serial, &SerialInterfaceValues::handshakeIndex,
            {.key = "handshake", .option = "handshake", .valueName = "HANDSHAKE", .help = kQuotedChoices,
             .kind = FieldKind::Choice, .entries = ChoiceTexts(kHandshakeEntries)});
}

// The emulation rows' slots, one function per row of the profile's array.
template <std::size_t Row>
std::optional<int>& EmulationSlot(SettingsProfile& p) {
    // Row is a template parameter so each row gets its own plain function, whose address fits the
    // slot's function-pointer type.
    return p.emulation.rows[Row];
}

// Expands to one instantiation per row, at compile time; rows 0, 1 and 2 give {&EmulationSlot<0>,
// &EmulationSlot<1>, &EmulationSlot<2>}.
template <std::size_t... Rows>
constexpr std::array<std::optional<int>& (*)(SettingsProfile&), sizeof...(Rows)> EmulationSlots(
    std::index_sequence<Rows...>) {
    return {&EmulationSlot<Rows>...};
}

void AddEmulationAndSequence(TableBuilder& t) {
    t.Section("emulation");
    // Sized from kEmulationRows itself, so slots[i] reaches p.emulation.rows[i] and the two arrays
    // always match in length.
    constexpr auto slots = EmulationSlots(std::make_index_sequence<kEmulationRows.size()>());
    for (std::size_t i = 0; i < kEmulationRows.size(); ++i) {
        const EmulationRowInfo& info = kEmulationRows[i];
        const Slot<int> slot{slots[i]};
        const EmulationRow row = info.row;
        // Reached on the command line as "emulation ROW [ENTRY]".
        t.Command("", slot, [row](int index) { return BuildEmulationCommand(row, index); });
        // Each row's field key is the row's name and its default is that row's defaultIndex.
        t.Whole(slot, info.defaultIndex,
                {.key = info.name, .valueName = "ENTRY", .kind = FieldKind::Choice,
                 .entries = ChoiceTexts(info.entries)});
    }

    t.Section("sequence");
    const Slot<SequenceValues> sequence{[](SettingsProfile& p) -> auto& { return p.sequence; }};
    t.Command("sequence", sequence, BuildSequenceCommand);
    // Checked with the default number, so a refusal concerns the code alone.
    t.Field(sequence, &SequenceValues::code,
            {.key = "code", .option = "code", .valueName = "CODE", .help = "the sequence code (default {default})"},
            [](const std::string& code) { return RefusalOf(BuildSequenceCommand({code, kSequenceNumberDefault})); });
    // Checked with the default code; bareDigits lets an all-digit number be written without
    // quotes.
    t.Field(sequence, &SequenceValues::number,
            {.key = "number", .option = "number", .valueName = "N", .help = "the sequence number (default {default})",
             .bareDigits = true},
            [](const std::string& number) {
                return RefusalOf(BuildSequenceCommand({kSequenceCodeDefault, number}));
            });
}

// The radio buttons in the order their texts are listed; the open one's caption
// comes from the catalog, the profile and the command line use its fixed text.
constexpr std::array<std::string_view, 3> kSecurityTexts{"OPEN(No Keys)", kWifiWpaRadioText, kWifiWepRadioText};
// Kept in the same order as kSecurityTexts: one list index picks both the caption and the
// WifiSecurity value.
constexpr std::array<WifiSecurity, 3> kSecurityValues{WifiSecurity::Open, WifiSecurity::Wpa, WifiSecurity::Wep};

// Maps a security to its list index, such as Wep to 2; NoneChosen is not listed and gives -1.
int SecurityIndex(WifiSecurity security) {
    for (std::size_t i = 0; i < kSecurityValues.size(); ++i) {
        if (kSecurityValues[i] == security) return static_cast<int>(i);
    }
    return -1;
}

// Builds the table page by page in kSections' order; the order of these calls is the order of
// commands and fields in the table.
SettingsTable MakeTable() {
    TableBuilder t;
    AddBase(t);
    AddEthernet(t);
    AddWifi(t);
    AddBlackMark(t);
    AddVxm(t);
    AddSmallPages(t);
    AddEmulationAndSequence(t);
    return t.Take();
}

}  // namespace

// Sets up the security field by hand: its default is the index of a default WifiValues' security,
// get maps the stored security to its index and set maps an index back.
void TableBuilder::WifiSecurityField(Slot<WifiValues> slot, SettingField field) {
    field.entries = ChoiceTexts(kSecurityTexts);
    field.defaultValue = SecurityIndex(WifiValues{}.security);
    field.get = [slot](const SettingsProfile& p) -> std::optional<FieldValue> {
        const auto& wifi = slot(p);
        // A profile without a Wi-Fi command has no value for this field.
        if (!wifi) return std::nullopt;
        return FieldValue(SecurityIndex(wifi->security));
    };
    field.set = [slot](SettingsProfile& p, const FieldValue& value) {
        auto& wifi = slot(p);
        // Setting it on a profile with no Wi-Fi command first creates one from WifiValues'
        // defaults.
        if (!wifi) wifi.emplace();
        const int index = std::get<int>(value);
        // An index outside 0 to 2, such as -1, stores NoneChosen, which get turns back into -1;
        // index 1 stores Wpa.
        wifi->security = index >= 0 && index < static_cast<int>(kSecurityValues.size())
                             ? kSecurityValues[static_cast<std::size_t>(index)]
                             : WifiSecurity::NoneChosen;
    };
    Add<int>(std::move(field), {});
}

// A span over the constant array, valid for the whole program.
std::span<const ProfileSection> ProfileSections() {
    return kSections;
}

// Built on first use; a function-local static is initialised once even when first calls are
// concurrent, and references into it stay valid for the program's life.
const SettingsTable& TheSettingsTable() {
    static const SettingsTable table = MakeTable();
    return table;
}

// Linear search by name; an empty name never matches, so the black-mark detection and emulation
// commands, registered without names, are not found this way.
const SettingCommand* FindSettingCommand(std::string_view name) {
    for (const SettingCommand& command : TheSettingsTable().commands) {
        if (!name.empty() && command.name == name) return &command;
    }
    return nullptr;
}

// Valid only for a reference into TheSettingsTable().commands, such as FindSettingCommand returns:
// the index is its distance from the vector's start.
std::size_t CommandIndex(const SettingCommand& command) {
    return static_cast<std::size_t>(&command - TheSettingsTable().commands.data());
}

// Keeps every field whose command position equals index, in table order; an index with no fields
// gives an empty vector.
std::vector<const SettingField*> FieldsOf(std::size_t index) {
    std::vector<const SettingField*> fields;
    for (const SettingField& field : TheSettingsTable().fields) {
        if (field.command == index) fields.push_back(&field);
    }
    return fields;
}

std::vector<const SettingField*> FieldsOf(const SettingCommand& command) {
    return FieldsOf(CommandIndex(command));
}

// Linear search; the first field with this section and key is returned, so a later duplicate key
// in the same section is never reached.
const SettingField* FindSettingField(std::string_view section, std::string_view key) {
    for (const SettingField& field : TheSettingsTable().fields) {
        if (field.section == section && field.key == key) return &field;
    }
    return nullptr;
}

}  // namespace kelvad
