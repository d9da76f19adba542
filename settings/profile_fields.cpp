/*
 * Builds, once, the table that maps a settings profile to text keys and back. Each section names a
 * settings page. Each command pairs a test for whether the profile holds its values with a builder
 * for its bytes. Each field has a key, a write that turns the profile value into text or into no
 * key, and a read that parses text into the profile or returns a refusal. Fields reach their
 * values through a slot, which gives the command's optional, and a member within it. TableBuilder
 * ties each field to the section and command added just before it.
 */
#include "settings/profile_fields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "common/choice_list.h"
#include "common/ipv4_address.h"
#include "common/number_field.h"
#include "common/text.h"
#include "settings/black_mark_command.h"
#include "settings/code_page_table.h"
#include "settings/emulation_command.h"
#include "settings/network_parameter_command.h"
#include "settings/profile_messages.h"
#include "settings/profile_value_text.h"

namespace kelvad {

namespace {

// Section names used as profile keys, each with the title id of its page, in the dialog's page
// order; the Search Printer page has no section.
constexpr ProfileSection kSections[] = {
    {"base", "PO_PRINTER_SET_DLG_BASE"},         {"ethernet", "PO_PRINTER_SET_DLG_EHTERNET"},
    {"wifi", "PO_PRINTER_SET_DLG_WIFI"},         {"black-mark", "PO_PRINTER_SET_DLG_BM"},
    {"vxm", "PO_PRINTER_SET_DLG_VXM"},           {"heat-time", "PO_PRINTER_SET_DLG_HEART_TIME"},
    {"barcode-2d", "PO_PRINTER_SET_DLG_2D_BAR"}, {"serial-interface", "PO_PRINTER_SET_DLG_SERIAL"},
    {"emulation", "PO_PRINTER_SET_DLG_BIG5"},    {"sequence", "PO_PRINTER_SET_DLG_OTHER"},
};

using Refusal = std::optional<Notice>;
using Check = std::function<Refusal(std::int32_t)>;
using TextCheck = std::function<Refusal(const std::string&)>;

// Another name a list entry is read by ("TKIP" for "TPIK", "enable").
struct Alias {
    // The alias text, compared ignoring case.
    std::string_view text;
    // The entry index the alias stands for, not the alias's position in any list.
    int index;
};

// Collects each entry's text and drops the first `first` of them. Choice indexes this trimmed
// list, so with the VXM baud rates index 0 is the table's entry kVxmBaudRateFirst.
template <class List>
std::vector<std::string> Texts(const List& list, std::size_t first = 0) {
    std::vector<std::string> texts;
    for (const auto& entry : list) texts.emplace_back(EntryText(entry));
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(first));
    return texts;
}

// A field's place in the profile: `slot` gives the command's optional value,
// `member` the field within it; both are generic, so one pair serves writing
// (const) and reading.
template <class Slot, class Member>
auto* Existing(const SettingsProfile& profile, Slot slot, Member member) {
    // Null when the profile has no value for this command; the writers turn that into no key.
    const auto& command = slot(profile);
    return command ? &member(*command) : nullptr;
}

template <class Slot, class Member>
auto& Target(SettingsProfile& profile, Slot slot, Member member) {
    // The first accepted key of a command emplaces its value with defaults in the other fields, so
    // a profile holding one key of a command still builds a full command.
    auto& command = slot(profile);
    if (!command) command.emplace();
    return member(*command);
}

// The member to use for slots whose optional holds the field itself, such as the DHCP index or the
// MAC texts.
constexpr auto kItself = [](auto& value) -> auto& {
    return value;
};

// Aliases are tried first and in their order, so an alias wins over a list entry of the same text;
// only after that does FindChoice search the entries.
std::optional<int> FindEntry(const std::vector<std::string>& entries, const std::vector<Alias>& aliases,
                             std::string_view text) {
    for (const Alias& alias : aliases) {
        if (EqualsIgnoringCase(alias.text, text)) return alias.index;
    }
    return FindChoice(entries, text);
}

template <class Slot, class Member>
ProfileField Choice(std::string key, Slot slot, Member member, std::vector<std::string> entries,
                    std::vector<Alias> aliases = {}) {
    ProfileField field;
    field.key = std::move(key);
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* index = Existing(profile, slot, member);
        if (!index) return std::nullopt;
        // Not an entry (the pages always have one chosen): written so that reading refuses it.
        if (*index < 0 || static_cast<std::size_t>(*index) >= entries.size()) return "#" + std::to_string(*index);
        return entries[static_cast<std::size_t>(*index)];
    };
    // A refused text returns before Target is reached, so it never creates the command's value or
    // changes the stored index.
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        const auto index = FindEntry(entries, aliases, text);
        if (!index) return Notice::Error(kProfileNotInListId);
        Target(profile, slot, member) = *index;
        return std::nullopt;
    };
    return field;
}

template <class Slot, class Member>
ProfileField Switch(std::string key, Slot slot, Member member, std::vector<Alias> aliases = {}) {
    ProfileField field;
    field.key = std::move(key);
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* on = Existing(profile, slot, member);
        if (!on) return std::nullopt;
        return *on ? "on" : "off";
    };
    // The fixed spellings are appended after the caller's aliases, which FindEntry tries first.
    // With an empty entry list only aliases can match. Any alias index other than 1 stores false,
    // as "disable" does for black mark detection.
    aliases.insert(aliases.end(), {{"off", 0}, {"on", 1}, {"0", 0}, {"1", 1}});
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        const auto index = FindEntry({}, aliases, text);
        if (!index) return Notice::Error(kProfileBadSwitchId);
        Target(profile, slot, member) = *index == 1;
        return std::nullopt;
    };
    return field;
}

template <class Slot, class Member>
ProfileField Number(std::string key, Slot slot, Member member, Check check) {
    ProfileField field;
    field.key = std::move(key);
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* value = Existing(profile, slot, member);
        if (!value) return std::nullopt;
        return std::to_string(*value);
    };
    // The text must parse as a number and then pass `check`, which tests it with the command's own
    // builder; for example, a heat time that builder refuses is refused here with the builder's
    // notice.
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        const auto number = ParseNumberField(text);
        if (!number) return number.notice();
        if (auto refused = check(*number)) return refused;
        Target(profile, slot, member) = *number;
        return std::nullopt;
    };
    return field;
}

bool AllDigits(std::string_view text) {
    // Empty text does not count as digits, so an empty sequence number is written quoted.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Free text, written quoted. A field that holds a number as text (the
// sequence number) is written bare while it is one.
template <class Slot, class Member>
ProfileField Text(std::string key, Slot slot, Member member, TextCheck check, bool bareDigits = false) {
    ProfileField field;
    field.key = std::move(key);
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* text = Existing(profile, slot, member);
        if (!text) return std::nullopt;
        // Written bare only when the field allows it and the text is one or more digits; anything
        // else goes through QuoteProfileText.
        return bareDigits && AllDigits(*text) ? *text : QuoteProfileText(*text);
    };
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        // The text is stored as given once `check` accepts it; the checks build the command with
        // placeholder values in the other fields.
        const std::string value(text);
        if (auto refused = check(value)) return refused;
        Target(profile, slot, member) = value;
        return std::nullopt;
    };
    return field;
}

// A key or PIN: written only when the chosen settings send it and it is known.
template <class Slot, class Member>
ProfileField Secret(std::string key, SecretField secret, Slot slot, Member member,
                    std::function<bool(const SettingsProfile&)> sent, TextCheck check) {
    ProfileField field = Text(std::move(key), slot, member, std::move(check));
    field.secret = secret;
    // Replaces Text's write but keeps its read. Empty secrets, and secrets the chosen settings do
    // not send, are left out. `sent` runs only after the text was found, so the command's value
    // exists when it is called.
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* text = Existing(profile, slot, member);
        if (!text || text->empty() || !sent(profile)) return std::nullopt;
        return QuoteProfileText(*text);
    };
    return field;
}

template <class Slot, class Member>
ProfileField Address(std::string key, Slot slot, Member member) {
    ProfileField field;
    field.key = std::move(key);
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* octets = Existing(profile, slot, member);
        if (!octets) return std::nullopt;
        return DottedText(*octets);
    };
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        // Any text that ParseDottedIpv4 rejects is refused with kProfileBadAddressId.
        const auto octets = ParseDottedIpv4(text);
        if (!octets) return Notice::Error(kProfileBadAddressId);
        Target(profile, slot, member) = *octets;
        return std::nullopt;
    };
    return field;
}

// The six MAC fields joined by '.', as `net mac --mac` takes them; quoted
// when a field holds more than digits (blanks typed on the page).
template <class Slot>
ProfileField Mac(std::string key, Slot slot) {
    ProfileField field;
    field.key = std::move(key);
    // Example: fields "1" to "6" are written bare as 1.2.3.4.5.6, while a single field " 7" makes
    // the whole text quoted.
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto* fields = Existing(profile, slot, kItself);
        if (!fields) return std::nullopt;
        std::string text;
        bool plain = true;
        for (std::size_t i = 0; i < fields->size(); ++i) {
            text += (i == 0 ? "" : ".") + (*fields)[i];
            plain = plain && AllDigits((*fields)[i]);
        }
        return plain ? text : QuoteProfileText(text);
    };
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        std::array<std::string, 6> fields;
        std::size_t count = 0;
        // Counts dots and keeps the pieces between them. Pieces past the sixth are counted but not
        // stored, and when no dot follows, the last piece runs to the end of the text.
        for (std::size_t start = 0;; ++count) {
            const std::size_t dot = text.find('.', start);
            if (count < fields.size()) fields[count] = std::string(text.substr(start, dot - start));
            if (dot == std::string_view::npos) break;
            start = dot + 1;
        }
        // Exactly five dots are needed. "1.2.3.4.5.6" gives count 5 and passes; "1.2.3" gives 2
        // and is refused, and so are empty text and text with seven pieces.
        if (count + 1 != fields.size()) return Notice::Error(kProfileBadMacId);
        // Each piece must read as a MAC byte under ParseMacField. The texts, not the bytes, are
        // stored, so the page shows them as typed.
        if (auto mac = ParseMacFields(fields); !mac) return mac.notice();
        Target(profile, slot, kItself) = fields;
        return std::nullopt;
    };
    return field;
}

template <class T>
Refusal RefusalOf(const Result<T>& result) {
    // Reduces a Result to its notice, for checks that only need to accept or refuse.
    if (result) return std::nullopt;
    return result.notice();
}

// The table is filled page by page, command by command.
class TableBuilder {
public:
    void Section(std::string_view name) { section_ = name; }
    // `present` tells whether the profile holds this command, and `build` makes its bytes. Only
    // the Ethernet address command passes keysTogether as true here.
    void Command(std::function<bool(const SettingsProfile&)> present,
                 std::function<Result<PrinterCommand>(const SettingsProfile&)> build, bool keysTogether = false) {
        table_.commands.push_back({section_, keysTogether, std::move(present), std::move(build)});
    }
    void Field(ProfileField field) {
        field.section = section_;
        // The field belongs to the command added last, so every Field call must follow its
        // command's Command call.
        field.command = table_.commands.size() - 1;
        table_.fields.push_back(std::move(field));
    }
    ProfileTable Take() { return std::move(table_); }

private:
    std::string_view section_;
    ProfileTable table_;
};

// Whether the optional that `slot` gives holds a value.
template <class Slot>
std::function<bool(const SettingsProfile&)> Has(Slot slot) {
    return [slot](const SettingsProfile& profile) { return slot(profile).has_value(); };
}

// One command covers the whole base page; all eleven fields below fill the same value.
void AddBase(TableBuilder& t) {
    const auto base = [](auto& p) -> auto& {
        return p.base;
    };
    t.Section("base");
    t.Command(Has(base), [=](const SettingsProfile& p) { return BuildBaseCommand(*base(p)); });
    t.Field(Choice(
        "code-page", base, [](auto& v) -> auto& { return v.codePageRow; }, Texts(CodePageTable)));
    t.Field(Choice(
        "baud-rate", base, [](auto& v) -> auto& { return v.baudRateIndex; }, Texts(BaudRateTexts)));
    t.Field(Choice(
        "parity", base, [](auto& v) -> auto& { return v.parityIndex; }, Texts(kBaseParityTexts)));
    t.Field(Choice(
        "character", base, [](auto& v) -> auto& { return v.characterIndex; }, Texts(kBaseCharacterTexts)));
    t.Field(Choice(
        "density", base, [](auto& v) -> auto& { return v.densityIndex; }, Texts(kBaseDensityTexts)));
    t.Field(Choice(
        "chars-per-line", base, [](auto& v) -> auto& { return v.charsPerLineIndex; }, Texts(kBaseCharsPerLineTexts)));
    t.Field(Switch(
        "buzzer", base, [](auto& v) -> auto& { return v.buzzer; }));
    t.Field(Switch(
        "drawer", base, [](auto& v) -> auto& { return v.drawer; }));
    t.Field(Switch(
        "cutter", base, [](auto& v) -> auto& { return v.cutter; }));
    t.Field(Switch(
        "buzzer-after-print", base, [](auto& v) -> auto& { return v.buzzerAfterPrint; }));
    t.Field(Switch(
        "auto-reprint", base, [](auto& v) -> auto& { return v.autoReprint; }));
}

// Four commands, one per Set button of the page: the address with its three keys, then DHCP, MAC
// and duplex with one key each.
void AddEthernet(TableBuilder& t) {
    const auto address = [](auto& p) -> auto& {
        return p.ethernet.address;
    };
    const auto dhcp = [](auto& p) -> auto& {
        return p.ethernet.dhcpIndex;
    };
    const auto mac = [](auto& p) -> auto& {
        return p.ethernet.mac;
    };
    const auto duplex = [](auto& p) -> auto& {
        return p.ethernet.duplexIndex;
    };
    t.Section("ethernet");
    // The three address keys fill one command and are marked as going together.
    t.Command(
        Has(address), [=](const SettingsProfile& p) { return BuildIpSetCommand(*address(p)); }, true);
    t.Field(Address(
        "ip", address, [](auto& v) -> auto& { return v.ip; }));
    t.Field(Address(
        "subnet-mask", address, [](auto& v) -> auto& { return v.subnetMask; }));
    t.Field(Address(
        "gateway", address, [](auto& v) -> auto& { return v.gateway; }));
    t.Command(Has(dhcp), [=](const SettingsProfile& p) { return BuildDhcpCommand(*dhcp(p)); });
    // The slot holds the index itself, so kItself is the member.
    t.Field(Choice("dhcp", dhcp, kItself, Texts(kDhcpEntries)));
    t.Command(Has(mac), [=](const SettingsProfile& p) { return BuildMacSetCommand(*mac(p)); });
    t.Field(Mac("mac", mac));
    t.Command(Has(duplex), [=](const SettingsProfile& p) { return BuildDuplexSetCommand(*duplex(p)); });
    // Duplex keys are read by the duplex list's English texts, and the index follows the list's
    // order.
    t.Field(Choice("duplex-mode", duplex, kItself, Texts(kDuplexEntries)));
}

// The security radio buttons; none chosen is written as no key at all.
constexpr std::array<std::string_view, 3> kSecurityTexts{"OPEN(No Keys)", kWifiWpaRadioText, kWifiWepRadioText};
// Paired by position with kSecurityTexts: text i is written for value i and reads back as it. A
// value in neither array, such as NoneChosen, writes no key.
constexpr std::array<WifiSecurity, 3> kSecurityValues{WifiSecurity::Open, WifiSecurity::Wpa, WifiSecurity::Wep};

template <class Slot>
ProfileField Security(Slot slot) {
    ProfileField field;
    field.key = "security";
    field.write = [=](const SettingsProfile& profile) -> std::optional<std::string> {
        const auto& wifi = slot(profile);
        if (!wifi) return std::nullopt;
        for (std::size_t i = 0; i < kSecurityValues.size(); ++i) {
            if (kSecurityValues[i] == wifi->security) return std::string(kSecurityTexts[i]);
        }
        return std::nullopt;
    };
    field.read = [=](SettingsProfile& profile, std::string_view text) -> Refusal {
        // Besides the full radio texts, "open" and "wpa" are read as the first two entries.
        const auto index = FindEntry(Texts(kSecurityTexts), {{"open", 0}, {"wpa", 1}}, text);
        if (!index) return Notice::Error(kProfileNotInListId);
        // An accepted text emplaces the Wi-Fi value if it is absent and changes only its security.
        Target(profile, slot, kItself).security = kSecurityValues[static_cast<std::size_t>(*index)];
        return std::nullopt;
    };
    return field;
}

// Checks a key on its own by building a whole Wi-Fi command with SSID "-" and the given security.
// The WPA case fills wpaKey; any other security fills wepKey.
Refusal WifiKeyRefusal(const std::string& key, WifiSecurity security) {
    WifiValues values;
    values.ssid = "-";
    values.security = security;
    (security == WifiSecurity::Wpa ? values.wpaKey : values.wepKey) = key;
    return RefusalOf(BuildWifiCommand(values));
}

void AddWifi(TableBuilder& t) {
    const auto wifi = [](auto& p) -> auto& {
        return p.wifi;
    };
    t.Section("wifi");
    t.Command(Has(wifi), [=](const SettingsProfile& p) { return BuildWifiCommand(*wifi(p)); });
    t.Field(Text(
        "ssid", wifi, [](auto& v) -> auto& { return v.ssid; },
        [](const std::string& ssid) {
            WifiValues values;
            values.ssid = ssid;
            values.security = WifiSecurity::Open;
            return RefusalOf(BuildWifiCommand(values));
        }));
    t.Field(Choice(
        "mode", wifi, [](auto& v) -> auto& { return v.modeIndex; }, Texts(kWifiModeEntries)));
    t.Field(Security(wifi));
    t.Field(Choice(
        "wpa-type", wifi, [](auto& v) -> auto& { return v.wpaTypeIndex; }, Texts(kWpaTypeEntries)));
    t.Field(Choice("encryption", wifi, [](auto& v) -> auto& { return v.wpaEncryptionIndex; },
                   Texts(kWpaEncryptionEntries), {{"TKIP", 1}}));
    t.Field(Secret(
        "wpa-key", SecretField::WifiKey, wifi, [](auto& v) -> auto& { return v.wpaKey; },
        [](const SettingsProfile& p) { return p.wifi->security == WifiSecurity::Wpa; },
        [](const std::string& key) { return WifiKeyRefusal(key, WifiSecurity::Wpa); }));
    t.Field(Choice(
        "wep-type", wifi, [](auto& v) -> auto& { return v.wepTypeIndex; }, Texts(kWepTypeEntries)));
    t.Field(Secret(
        "wep-key", SecretField::WifiKey, wifi, [](auto& v) -> auto& { return v.wepKey; },
        [](const SettingsProfile& p) {
            // The WEP key is also written when no security is chosen.
            return p.wifi->security == WifiSecurity::Wep || p.wifi->security == WifiSecurity::NoneChosen;
        },
        [](const std::string& key) { return WifiKeyRefusal(key, WifiSecurity::Wep); }));
}

void AddBlackMark(TableBuilder& t) {
    const auto detection = [](auto& p) -> auto& {
        return p.blackMark.detection;
    };
    t.Section("black-mark");
    t.Command(Has(detection), [=](const SettingsProfile& p) -> Result<PrinterCommand> {
        return BuildBlackMarkModeCommand(*detection(p));
    });
    t.Field(Switch("detection", detection, kItself, {{"disable", 0}, {"enable", 1}}));
    // Adds one command and one numeric field per distance, each with its own optional, so every
    // distance builds its own command. The check builds that distance's command with the typed
    // millimetres.
    const auto distance = [&t](std::string key, BlackMarkDistance which, auto slot) {
        t.Command(Has(slot), [=](const SettingsProfile& p) {
            return BuildBlackMarkDistanceCommand({which, *slot(p)});
        });
        t.Field(Number(std::move(key), slot, kItself, [which](std::int32_t millimetres) {
            return RefusalOf(BuildBlackMarkDistanceCommand({which, millimetres}));
        }));
    };
    distance(
        "length", BlackMarkDistance::Length, [](auto& p) -> auto& { return p.blackMark.lengthMm; });
    distance(
        "width", BlackMarkDistance::Width, [](auto& p) -> auto& { return p.blackMark.widthMm; });
    distance(
        "print-after", BlackMarkDistance::PrintAfter, [](auto& p) -> auto& { return p.blackMark.printAfterMm; });
    distance(
        "cut-after", BlackMarkDistance::CutAfter, [](auto& p) -> auto& { return p.blackMark.cutAfterMm; });
}

void AddVxm(TableBuilder& t) {
    const auto parameters = [](auto& p) -> auto& {
        return p.vxm.parameters;
    };
    const auto name = [](auto& p) -> auto& {
        return p.vxm.deviceName;
    };
    const auto model = [](auto& p) -> auto& {
        return p.vxm.modelName;
    };
    // One range check shared by the four numeric VXM fields.
    const Check vxmNumber = [](std::int32_t value) { return RefusalOf(CheckVxmNumber(value)); };
    t.Section("vxm");
    t.Command(Has(parameters), [=](const SettingsProfile& p) { return BuildVxmParameterCommand(*parameters(p)); });
    t.Field(Choice(
        "baud-rate", parameters, [](auto& v) -> auto& { return v.baudRateIndex; },
        Texts(BaudRateTexts, kVxmBaudRateFirst)));
    t.Field(Choice(
        "code-page", parameters, [](auto& v) -> auto& { return v.codePageRow; }, Texts(CodePageTable)));
    t.Field(Choice(
        "density", parameters, [](auto& v) -> auto& { return v.densityIndex; }, Texts(kVxmDensityTexts)));
    t.Field(Choice(
        "font", parameters, [](auto& v) -> auto& { return v.fontIndex; }, Texts(kVxmFontTexts)));
    t.Field(Choice(
        "line-end", parameters, [](auto& v) -> auto& { return v.lineEndIndex; }, Texts(kVxmLineEndTexts)));
    t.Field(Number(
        "idle-time", parameters, [](auto& v) -> auto& { return v.idleTime; }, vxmNumber));
    t.Field(Number(
        "off-time", parameters, [](auto& v) -> auto& { return v.offTime; }, vxmNumber));
    t.Field(Number(
        "max-feed", parameters, [](auto& v) -> auto& { return v.maxFeed; }, vxmNumber));
    t.Field(Number(
        "page-length", parameters, [](auto& v) -> auto& { return v.pageLength; }, vxmNumber));

    // Device name and PIN share one command, and each check fills the other part with "-".
    t.Command(Has(name), [=](const SettingsProfile& p) { return BuildVxmDeviceNameCommand(*name(p)); });
    t.Field(Text(
        "device-name", name, [](auto& v) -> auto& { return v.deviceName; },
        [](const std::string& text) {
            return RefusalOf(BuildVxmDeviceNameCommand({text, "-"}));
        }));
    t.Field(Secret(
        "pin", SecretField::VxmPin, name, [](auto& v) -> auto& { return v.pin; },
        [](const SettingsProfile&) { return true; },
        [](const std::string& pin) {
            return RefusalOf(BuildVxmDeviceNameCommand({"-", pin}));
        }));

    // Model name and serial share one command, each checked with "-" in the other part.
    t.Command(Has(model), [=](const SettingsProfile& p) { return BuildVxmModelNameCommand(*model(p)); });
    t.Field(Text(
        "model-name", model, [](auto& v) -> auto& { return v.modelName; },
        [](const std::string& text) {
            return RefusalOf(BuildVxmModelNameCommand({text, "-"}));
        }));
    t.Field(Text(
        "serial", model, [](auto& v) -> auto& { return v.serial; },
        [](const std::string& text) {
            return RefusalOf(BuildVxmModelNameCommand({"-", text}));
        }));
}

void AddSmallPages(TableBuilder& t) {
    const auto heat = [](auto& p) -> auto& {
        return p.heatTime;
    };
    t.Section("heat-time");
    t.Command(Has(heat), [=](const SettingsProfile& p) { return BuildHeatTimeCommand(*heat(p)); });
    t.Field(Number(
        "heat-time", heat, [](auto& v) -> auto& { return v.microseconds; },
        [](std::int32_t value) { return RefusalOf(BuildHeatTimeCommand({value})); }));

    const auto barcode = [](auto& p) -> auto& {
        return p.barcode2d;
    };
    t.Section("barcode-2d");
    t.Command(Has(barcode), [=](const SettingsProfile& p) { return Build2dBarcodeCommand(*barcode(p)); });
    // enable, on and 1 read as entry 0; disable, off and 0 read as entry 1.
    t.Field(Choice("type", barcode, [](auto& v) -> auto& { return v.switchIndex; }, Texts(kBarcode2dTexts),
                   {{"enable", 0}, {"on", 0}, {"1", 0}, {"disable", 1}, {"off", 1}, {"0", 1}}));

    const auto serial = [](auto& p) -> auto& {
        return p.serialInterface;
    };
    t.Section("serial-interface");
    t.Command(Has(serial), [=](const SettingsProfile& p) { return BuildSerialInterfaceCommand(*serial(p)); });
    t.Field(Choice(
        "data-bits", serial, [](auto& v) -> auto& { return v.dataBitsIndex; }, Texts(kDataBitsEntries)));
    t.Field(Choice(
        "parity", serial, [](auto& v) -> auto& { return v.parityIndex; }, Texts(kParityEntries)));
    t.Field(Choice(
        "stop-bits", serial, [](auto& v) -> auto& { return v.stopBitsIndex; }, Texts(kStopBitsEntries)));
    t.Field(Choice(
        "handshake", serial, [](auto& v) -> auto& { return v.handshakeIndex; }, Texts(kHandshakeEntries)));
}

// Row is a template argument, so each slot lambda reads its own fixed element of rows. Each row
// gets its own command, keyed by its name.
template <std::size_t Row>
void AddEmulationRow(TableBuilder& t) {
    const auto slot = [](auto& p) -> auto& {
        return p.emulation.rows[Row];
    };
    const EmulationRowInfo& info = kEmulationRows[Row];
    t.Command(Has(slot), [=](const SettingsProfile& p) { return BuildEmulationCommand(info.row, *slot(p)); });
    t.Field(Choice(std::string(info.name), slot, kItself, Texts(info.entries)));
}

void AddEmulationAndSequence(TableBuilder& t) {
    t.Section("emulation");
    // Expands to AddEmulationRow<0>, <1> and so on up to the last row of kEmulationRows, in that
    // order.
    [&]<std::size_t... Rows>(std::index_sequence<Rows...>) {
        (AddEmulationRow<Rows>(t), ...);
    }
    (std::make_index_sequence<kEmulationRows.size()>());

    const auto sequence = [](auto& p) -> auto& {
        return p.sequence;
    };
    t.Section("sequence");
    t.Command(Has(sequence), [=](const SettingsProfile& p) { return BuildSequenceCommand(*sequence(p)); });
    t.Field(Text(
        "code", sequence, [](auto& v) -> auto& { return v.code; },
        [](const std::string& code) {
            // Each check fills the other field with its default, so code and number are tested
            // separately.
            return RefusalOf(BuildSequenceCommand({code, kSequenceNumberDefault}));
        }));
    t.Field(Text(
        "number", sequence, [](auto& v) -> auto& { return v.number; },
        [](const std::string& number) {
            return RefusalOf(BuildSequenceCommand({kSequenceCodeDefault, number}));
        },
        true));
}

// Sections and commands enter the table in this call order; AddSmallPages adds three sections.
ProfileTable MakeTable() {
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

std::span<const ProfileSection> ProfileSections() {
    return kSections;
}

const ProfileTable& TheProfileTable() {
    // Built on the first call and kept from then on; C++ runs this initialization only once, even
    // when the first calls come from several threads.
    static const ProfileTable table = MakeTable();
    return table;
}

}  // namespace kelvad
