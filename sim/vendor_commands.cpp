/*
 * Recognises the printer family's own commands at the start of a byte buffer and turns each one
 * into a ParseStep. The step is NeedMore while the bytes so far could still become a command,
 * NoMatch when they cannot, or Done with the count of bytes consumed, a readable text and the
 * setting changes the command carries. ParseVendorCommand dispatches on the first byte, and the
 * kUs family goes through UsCommand to one reader per second byte. Each reader checks the length
 * it needs before indexing, so it asks for more bytes instead of reading past `rest`. Where a
 * command has an optional longer form, MatchTail decides between waiting and settling for the
 * short form, and `atEnd` breaks the tie.
 */
#include "sim/vendor_commands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "sim/code_page_names.h"
#include "sim/decoded_text.h"

namespace kelvad::sim {

namespace {

constexpr std::uint8_t kUs = 0x1F;
// Names and serial numbers are short; a text this long without its zero is
// not one of the commands that carry them.
constexpr std::size_t kLongestNameField = 1024;

// The caller is asked for more bytes; the length is 0 and there is no command, since nothing is
// consumed yet.
ParseStep NeedMore() {
    return {ParseStep::Kind::NeedMore, 0, {}, {}};
}
// A default-constructed step, which is how a reader reports that the bytes are not its command.
ParseStep NoMatch() {
    return {};
}

// Builds a finished step that consumes `length` bytes from the start of `rest`; the text and
// settings are moved into the step's command.
ParseStep Done(std::size_t length, std::string text, std::vector<SettingChange> settings = {}) {
    ParseStep step;
    step.kind = ParseStep::Kind::Done;
    step.length = length;
    step.command.text = std::move(text);
    step.command.settings = std::move(settings);
    return step;
}

// Looks a byte up in a list indexed from 0; a value past the list's end goes through UnknownValue.
// For example, Pick(3, {"no", "odd", "even"}) gives UnknownValue(3).
std::string Pick(std::uint8_t value, std::initializer_list<const char*> names) {
    if (value < names.size()) return names.begin()[value];
    return UnknownValue(value);
}

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

// Every byte of `head` must be present, so a shorter `rest` never matches; a caller that must not
// reject a partial prefix checks the size before calling.
bool StartsWith(ByteView rest, std::initializer_list<std::uint8_t> head) {
    return rest.size() >= head.size() && std::equal(head.begin(), head.end(), rest.begin());
}

// Whether `tail` is (so far) the optional continuation `pattern`, where 0x100
// stands for any byte.
enum class Tail { Absent, Partial, Whole };
// Compares only the bytes that have arrived. An empty tail is Partial, and so is a tail that
// agrees so far but is shorter than the pattern. A tail that agrees over the whole pattern is
// Whole. Any disagreeing byte makes it Absent at once, and bytes past the pattern's length are
// ignored.
Tail MatchTail(ByteView tail, std::initializer_list<int> pattern) {
    const std::size_t n = std::min(tail.size(), pattern.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int want = pattern.begin()[i];
        if (want != 0x100 && tail[i] != want) return Tail::Absent;
    }
    return n == pattern.size() ? Tail::Whole : Tail::Partial;
}

// Reads a fixed 11-byte block: byte 2 is the baud rate, 3-5 the switches, 6 the characters per
// line, 7 the density, 8 the code page, 9 the parity and 10 the font. For example, byte 2 = 1
// gives "9600" and byte 2 = 6 gives an unknown value.
ParseStep BaseSettings(ByteView rest, bool atEnd) {
    if (rest.size() < 11) return NeedMore();
    const auto baud = Pick(rest[2], {"4800", "9600", "19200", "38400", "57600", "115200"});
    const auto parity = Pick(rest[9], {"no", "odd", "even"});
    const auto font = Pick(rest[10], {"Font-A", "Font-B", "Font-C"});
    const auto perLine = Pick(rest[6], {"48", "40"});
    const auto density = Pick(rest[7], {"Normal", "Dark"});
    // The block's switches are on at 0.
    auto sw = [&](std::size_t at) { return rest[at] > 1 ? UnknownValue(rest[at]) : OnOff(rest[at] == 0); };
    std::string text = "Base settings: " + baud + " baud, " + parity + " parity, code page " + CodePageName(rest[8]) +
                       ", " + font + ", cutter " + sw(3) + ", buzzer " + sw(4) + ", cash drawer " + sw(5) + ", " +
                       perLine + " characters per line, density " + density;
    std::vector<SettingChange> settings = {{"baudRate", baud},
                                           {"parity", parity},
                                           {"codePage", CodePageName(rest[8])},
                                           {"font", font},
                                           {"cutter", sw(3)},
                                           {"buzzer", sw(4)},
                                           {"cashDrawer", sw(5)},
                                           {"charactersPerLine", perLine},
                                           {"density", density}};
    // The block may be followed at once by the 72 and 74 switch commands, which makes a 17-byte
    // form. With exactly 11 bytes the empty tail counts as Partial, so the reader waits unless
    // `atEnd` is set.
    switch (MatchTail(rest.subspan(11), {kUs, 0x72, 0x100, kUs, 0x74, 0x100})) {
        case Tail::Partial:
            if (!atEnd) return NeedMore();
            break;
        case Tail::Whole: {
            // Unlike the block's own switches, these two are on at 1; bytes 13 and 16 are the
            // value bytes after kUs 72 and kUs 74.
            auto later = [&](std::size_t at) { return rest[at] > 1 ? UnknownValue(rest[at]) : OnOff(rest[at] == 1); };
            text += ", auto reprint " + later(13) + ", buzzer after print " + later(16);
            settings.push_back({"autoReprint", later(13)});
            settings.push_back({"buzzerAfterPrint", later(16)});
            return Done(17, text, settings);
        }
        case Tail::Absent: break;
    }
    // Reached when there is no continuation, or only a partial one with no bytes left; just the
    // 11-byte block is consumed and what follows is parsed anew.
    return Done(11, text, settings);
}

// Takes three bytes with the value at byte 2: 1 is on, 0 is off and anything above 1 is unknown.
// It serves 1F 72 and 1F 74 also when they arrive alone.
ParseStep LaterSwitch(ByteView rest, const char* name, const char* key) {
    if (rest.size() < 3) return NeedMore();
    const std::string value = rest[2] > 1 ? UnknownValue(rest[2]) : OnOff(rest[2] == 1);
    return Done(3, std::string(name) + ": " + value, {{key, value}});
}

// Describes one guarded setting: the prefix 1F 1B 1F, then `function`, the `guard` bytes and one
// value byte. When `trailing` is not -1, a fixed closing byte follows.
struct GuardedSetting {
    std::uint8_t function;
    std::vector<std::uint8_t> guard;
    int trailing;  // -1: none
    const char* name;
    const char* key;
    std::vector<std::pair<std::uint8_t, const char*>> values;
};

// A function-local static, built once on first use and shared by every call. Two rows share the
// same guard but differ in `function`, which is what GuardedCommand looks rows up by.
const std::vector<GuardedSetting>& GuardedSettings() {
    static const std::vector<GuardedSetting> settings = {
        {0xDC,
         {0x45, 0x4D, 0x55, 0x5A, 0xA5, 0x01},
         -1,
         "Emulation",
         "emulation",
         {{0x55, "EPSON ESC/POS"}, {0x33, "STAR(Line/T)"}}},
        {0xEE, {0x4C, 0x5A, 0xA5}, 0x0A, "Language", "language", {{0x55, "Chinese GB18030"}, {0x33, "Taiwanese Big5"}}},
        {0x96,
         {0x53, 0x50, 0x5A, 0xA5, 0x02, 0x03},
         0x0D,
         "Print speed",
         "printSpeed",
         {{0x88, "120mm/s"}, {0x77, "160mm/s"}, {0x66, "200mm/s"}, {0x55, "250mm/s"}}},
        {0xA0,
         {0x42, 0x57, 0x5A, 0xA5, 0x04, 0x05},
         -1,
         "Barcode width",
         "barcodeWidth",
         {{0x44, "1:3 (New)"}, {0x88, "1:2 (Old)"}}},
        {0xA4, {0x53, 0x50, 0x5A, 0xA5, 0x02, 0x03}, -1, "Paper width", "paperWidth", {{0x55, "80mm"}, {0x33, "58mm"}}},
        {0xF4, {0x41, 0x52, 0xA5}, -1, "Emulation auto reprint", "emulationAutoReprint", {{0x55, "ON"}, {0x33, "OFF"}}},
    };
    return settings;
}

// Still returns Done: the full command length is consumed and reported as refused, with its bytes
// in hex and no setting changes.
ParseStep WrongGuard(std::size_t length, ByteView rest, const std::string& name) {
    return Done(length, name + " refused, wrong guard: " + ToHex(rest.first(length)));
}

// 1F 1B 1F: the black-mark settings and the emulation settings, each behind
// its guard. A wrong guard is not a command the printer stores.
ParseStep GuardedCommand(ByteView rest) {
    // Four bytes are needed to see the function byte; UsCommand has already checked the kUs 1B kUs
    // prefix.
    if (rest.size() < 4) return NeedMore();
    const std::uint8_t function = rest[3];
    // The black-mark functions share the guard 5A A5 3C at bytes 4-6. Function 0x80 has one value
    // byte, 8 bytes in all, while 0x81 and 0x82 carry a two-byte dot count, 9 bytes in all.
    if (function >= 0x80 && function <= 0x82) {
        const std::size_t length = function == 0x80 ? 8 : 9;
        if (rest.size() < length) return NeedMore();
        if (MatchTail(rest.subspan(4, 3), {0x5A, 0xA5, 0x3C}) != Tail::Whole)
            return WrongGuard(length, rest, "Black mark setting");
        if (function == 0x80) {
            // 0x44 is on and 0x66 is off; any other value is reported as unknown but still yields
            // a setting change.
            const std::string value = rest[7] == 0x44 ? "on" : rest[7] == 0x66 ? "off" : UnknownValue(rest[7]);
            return Done(8, "Black mark detection: " + value, {{"blackMarkDetection", value}});
        }
        const std::uint16_t dots = Low16(rest.subspan(7, 2));
        const char* what = function == 0x81 ? "length" : "width";
        // Millimetres are dots divided by 8 in integer division. For example, 160 dots gives "160
        // dots (20 mm)" and 7 dots gives 0 mm.
        const std::string value = Number(dots) + " dots (" + Number(dots / 8) + " mm)";
        return Done(9, std::string("Black mark ") + what + ": " + value,
                    {{function == 0x81 ? "blackMarkLength" : "blackMarkWidth", value}});
    }
    for (const GuardedSetting& setting : GuardedSettings()) {
        if (setting.function != function) continue;
        // The length is 4 for the prefix and function, plus the guard, one value byte and the
        // optional trailer. Language gives 4 + 3 + 1 + 1 = 9, with the value at byte 7 and 0x0A at
        // byte 8; Emulation gives 4 + 6 + 1 = 11, with the value at byte 10.
        const std::size_t length = 4 + setting.guard.size() + 1 + (setting.trailing >= 0 ? 1 : 0);
        if (rest.size() < length) return NeedMore();
        if (!std::equal(setting.guard.begin(), setting.guard.end(), rest.begin() + 4) ||
            (setting.trailing >= 0 && rest[length - 1] != setting.trailing))
            return WrongGuard(length, rest, setting.name);
        // The value byte sits right after the guard; a code that is not in `values` keeps the
        // UnknownValue text.
        const std::uint8_t raw = rest[4 + setting.guard.size()];
        std::string value = UnknownValue(raw);
        for (const auto& [code, name] : setting.values) {
            if (code == raw) value = name;
        }
        return Done(length, std::string(setting.name) + ": " + value, {{setting.key, value}});
    }
    // A function byte outside the black-mark range and missing from the table means the bytes are
    // not a guarded command.
    return NoMatch();
}

// A 28-byte block made of 11 fixed header bytes, a check byte at 11 and 16 payload bytes. The
// caller tests only the first three bytes early, so bytes 3-10 are compared only once all 28 are
// present.
ParseStep VxmParameters(ByteView rest) {
    if (rest.size() < 28) return NeedMore();
    if (!StartsWith(rest, {0x03, 0xFF, 0x60, 0, 0, 0, 0, 0, 0x10, 0x00, 0x8C})) return NoMatch();
    std::uint8_t check = 0;
    // The check byte must equal the XOR of payload bytes 12-27; a mismatch still consumes 28 bytes
    // but yields only the refusal text.
    for (std::size_t i = 12; i < 28; ++i) check ^= rest[i];
    if (check != rest[11]) {
        char text[96];
        std::snprintf(text, sizeof text, "VXM parameters refused: check byte 0x%02X, the payload gives 0x%02X",
                      rest[11], check);
        return Done(28, text);
    }
    // Bytes 12-15 are read most significant first, so 00 01 C2 00 gives 115200.
    const std::uint32_t baud =
        (std::uint32_t{rest[12]} << 24) | (std::uint32_t{rest[13]} << 16) | (std::uint32_t{rest[14]} << 8) | rest[15];
    const auto density = Pick(rest[17], {"Low", "Normal", "Dark"});
    const auto font = Pick(rest[18], {"A-12*24", "B-9*24", "C-9*17", "D-8*16", "E-16*18"});
    const auto lineEnd = Pick(rest[19], {"LF", "CR"});
    // Bytes 20-27 are four two-byte fields read with Low16: idle and off seconds, then maximum
    // feed and page length in millimetres.
    const auto idle = Number(Low16(rest.subspan(20, 2)));
    const auto off = Number(Low16(rest.subspan(22, 2)));
    const auto feed = Number(Low16(rest.subspan(24, 2)));
    const auto page = Number(Low16(rest.subspan(26, 2)));
    return Done(28,
                "VXM parameters: " + Number(baud) + " baud, code page " + CodePageName(rest[16]) + ", density " +
                    density + ", font " + font + ", line end " + lineEnd + ", idle " + idle + " s, off " + off +
                    " s, maximum feed " + feed + " mm, page length " + page + " mm",
                {{"vxmBaudRate", Number(baud)},
                 {"vxmCodePage", CodePageName(rest[16])},
                 {"vxmDensity", density},
                 {"vxmFont", font},
                 {"vxmLineEnd", lineEnd},
                 {"vxmIdleSeconds", idle},
                 {"vxmOffSeconds", off},
                 {"vxmMaximumFeedMm", feed},
                 {"vxmPageLengthMm", page}});
}

// 1F 53 01|02 text 00 text 00.
ParseStep NamePair(ByteView rest) {
    // Byte 2 picks the pair: 01 for device name and PIN, 02 for model name and serial number. The
    // two texts start at byte 3, and each ends with a zero byte.
    if (rest.size() < 3) return NeedMore();
    if (rest[2] != 0x01 && rest[2] != 0x02) return NoMatch();
    const auto first = std::find(rest.begin() + 3, rest.end(), 0);
    // With no zero yet, the reader gives up once more than kLongestNameField text bytes have come,
    // and waits otherwise. The second text gets the same limit, counted from just after the first
    // zero.
    if (first == rest.end()) return rest.size() - 3 > kLongestNameField ? NoMatch() : NeedMore();
    const auto second = std::find(first + 1, rest.end(), 0);
    if (second == rest.end())
        return rest.end() - first - 1 > static_cast<std::ptrdiff_t>(kLongestNameField) ? NoMatch() : NeedMore();
    const ByteView a(rest.begin() + 3, first);
    const ByteView b(first + 1, second);
    // Consumes up to and including the second zero. For example, 1F 53 01 'A' 00 'B' 00 has its
    // zeros at 4 and 6, so 7 bytes are consumed; adjacent zeros give empty texts.
    const std::size_t length = static_cast<std::size_t>(second - rest.begin()) + 1;
    if (rest[2] == 0x01) {
        return Done(length, "Device name " + Quoted(a) + ", PIN " + Quoted(b),
                    {{"deviceName", Quoted(a)}, {"pin", Quoted(b)}});
    }
    return Done(length, "Model name " + Quoted(a) + ", serial number " + Quoted(b),
                {{"modelName", Quoted(a)}, {"serialNumber", Quoted(b)}});
}

// Takes five bytes: the selector at 2 and the microseconds at 3-4. For selector 1, a 1F 68 00 that
// follows at once with the same two value bytes is folded in, making 10 bytes. A partial copy
// waits unless `atEnd` is set.
ParseStep HeatTime(ByteView rest, bool atEnd) {
    if (rest.size() < 5) return NeedMore();
    const std::uint16_t micros = Low16(rest.subspan(3, 2));
    if (rest[2] == 0x01) {
        switch (MatchTail(rest.subspan(5), {kUs, 0x68, 0x00, rest[3], rest[4]})) {
            case Tail::Partial:
                if (!atEnd) return NeedMore();
                break;
            case Tail::Whole:
                return Done(10, "Heat time: " + Number(micros) + " µs", {{"heatTimeMicroseconds", Number(micros)}});
            case Tail::Absent: break;
        }
    }
    // Other selectors, and selector 1 without a matching repeat, consume 5 bytes and name the
    // selector in the text.
    return Done(5, "Heat time (selector " + Number(rest[2]) + "): " + Number(micros) + " µs",
                {{"heatTimeMicroseconds", Number(micros)}});
}

// Byte 2 selects the subnet mask (0) or the default gateway (1); a value above 1 is not this
// command. The four address bytes at 3-6 are shown dotted.
ParseStep SubnetOrGateway(ByteView rest) {
    if (rest.size() < 7) return NeedMore();
    if (rest[2] > 1) return NoMatch();
    const std::string address = Dotted(rest.subspan(3, 4));
    if (rest[2] == 0) return Done(7, "Subnet mask: " + address, {{"subnetMask", address}});
    return Done(7, "Default gateway: " + address, {{"gateway", address}});
}

// Bytes 2-4 that are all zero mean auto. A 01 is followed by the speed (1 = 100Mbps) and the
// duplex (1 = full), so 01 01 00 gives "100Mbps Half Duplex". Any other triple is still consumed
// and reported in hex.
ParseStep Duplex(ByteView rest) {
    if (rest.size() < 5) return NeedMore();
    std::string value;
    if (rest[2] == 0 && rest[3] == 0 && rest[4] == 0)
        value = "Auto Detect";
    else if (rest[2] == 1 && rest[3] <= 1 && rest[4] <= 1)
        value = std::string(rest[3] ? "100Mbps" : "10Mbps") + (rest[4] ? " Full Duplex" : " Half Duplex");
    else
        value = "unknown values " + ToHex(rest.subspan(2, 3));
    return Done(5, "Duplex mode: " + value, {{"duplex", value}});
}

// 1F 62: DHCP (44) and the serial interface (53).
ParseStep InterfaceCommand(ByteView rest) {
    if (rest.size() < 3) return NeedMore();
    // Selector 0x44 takes 4 bytes (0 disable, 1 enable). Selector 0x53 takes 7 bytes: data bits,
    // parity, stop bits and handshake, where data bits 2 and 3 mean 7 and 8 bits.
    if (rest[2] == 0x44) {
        if (rest.size() < 4) return NeedMore();
        const std::string value = rest[3] == 0 ? "Disable" : rest[3] == 1 ? "Enable" : UnknownValue(rest[3]);
        return Done(4, "DHCP: " + value, {{"dhcp", value}});
    }
    if (rest[2] != 0x53) return NoMatch();
    if (rest.size() < 7) return NeedMore();
    const std::string bits = rest[3] == 2 ? "7 bits" : rest[3] == 3 ? "8 bits" : UnknownValue(rest[3]);
    const auto parity = Pick(rest[4], {"None", "Odd", "Even"});
    const auto stop = Pick(rest[5], {"1 bit", "2 bits"});
    const auto handshake = Pick(rest[6], {"None", "XON/XOFF", "Hardware"});
    return Done(
        7, "Serial interface: data " + bits + ", parity " + parity + ", stop " + stop + ", handshake " + handshake,
        {{"serialDataBits", bits}, {"serialParity", parity}, {"serialStopBits", stop}, {"serialHandshake", handshake}});
}

// Maps the two security bytes to a name, or to nullptr for pairs not listed here; WifiOrSequence
// treats nullptr as failed framing.
const char* WifiSecurity(std::uint8_t s1, std::uint8_t s2) {
    if (s1 == 0 && s2 == 0) return "OPEN";
    if (s1 == 2) return s2 == 1 ? "WPA-PSK AES" : s2 == 0 ? "WPA-PSK TPIK" : nullptr;
    if (s1 == 3) return s2 == 1 ? "WPA2-PSK AES" : s2 == 0 ? "WPA2-PSK TPIK" : nullptr;
    if (s1 == 0 && s2 == 1) return "WEP OPEN";
    if (s1 == 1 && s2 == 0) return "WEP SHARE";
    return nullptr;
}

// Needs at least 8 bytes, which WifiOrSequence checks before calling. Bytes 2-5 are the quoted
// code and bytes 6-7 the number, high byte first, so 01 02 gives 258.
ParseStep Sequence(ByteView rest) {
    const std::uint16_t number = static_cast<std::uint16_t>((rest[6] << 8) | rest[7]);
    const std::string code = Quoted(rest.subspan(2, 4));
    return Done(8, "Sequence number: code " + code + ", number " + Number(number),
                {{"sequenceCode", code}, {"sequenceNumber", Number(number)}});
}

// 1F 77 carries both the Wi-Fi settings and the sequence number; the Wi-Fi
// form is taken when its framing holds, else the eight-byte sequence number.
ParseStep WifiOrSequence(ByteView rest, bool atEnd) {
    if (rest.size() < 3) return NeedMore();
    // The Wi-Fi layout is 1F 77, the SSID length L, L SSID bytes, s1, s2, the key length K, K key
    // bytes and one mode byte. The total is 7 + L + K; for example, L = 4 and K = 8 give 19 bytes,
    // with the mode at byte 18.
    const std::size_t ssidLength = rest[2];
    enum { Pending, Fails, Holds } wifi = Pending;
    std::size_t total = 0;
    if (rest.size() >= 6 + ssidLength) {
        const std::uint8_t s1 = rest[3 + ssidLength], s2 = rest[4 + ssidLength], keyLength = rest[5 + ssidLength];
        const char* security = WifiSecurity(s1, s2);
        total = 7 + ssidLength + keyLength;
        // Framing fails on an unknown security pair, an empty SSID, or an open network with a key.
        // Otherwise it holds only if the mode byte, once present, is 0 (STA) or 1 (AP).
        if (!security || ssidLength == 0 || (s1 == 0 && s2 == 0 && keyLength != 0))
            wifi = Fails;
        else if (rest.size() >= total)
            wifi = rest[total - 1] <= 1 ? Holds : Fails;
    }
    // The choice stays pending until the security bytes, and then the whole Wi-Fi form, have
    // arrived; only `atEnd` settles a pending choice as failed. So no sequence number is read
    // while a Wi-Fi form is still possible.
    if (wifi == Pending && atEnd) wifi = Fails;
    if (wifi == Holds) {
        const std::uint8_t s1 = rest[3 + ssidLength], s2 = rest[4 + ssidLength], keyLength = rest[5 + ssidLength];
        const std::string ssid = Quoted(rest.subspan(3, ssidLength));
        const std::string security = WifiSecurity(s1, s2);
        const std::string mode = rest[total - 1] == 0 ? "STA" : "AP";
        const std::string key = keyLength ? ", key of " + Number(keyLength) + " bytes" : "";
        return Done(total, "Wi-Fi: SSID " + ssid + ", security " + security + key + ", mode " + mode,
                    {{"wifiSsid", ssid}, {"wifiSecurity", security}, {"wifiMode", mode}});
    }
    if (wifi == Pending) return NeedMore();
    // When framing fails, the reader falls back to the 8-byte sequence number, waiting for 8 bytes
    // unless nothing more will come.
    if (rest.size() >= 8) return Sequence(rest);
    return atEnd ? NoMatch() : NeedMore();
}

ParseStep UsCommand(ByteView rest, bool atEnd) {
    // Two bytes are needed to choose a reader by byte 1; an unknown second byte is NoMatch.
    if (rest.size() < 2) return NeedMore();
    switch (rest[1]) {
        case 0x73: return BaseSettings(rest, atEnd);
        case 0x72: return LaterSwitch(rest, "Auto reprint", "autoReprint");
        case 0x74: return LaterSwitch(rest, "Buzzer after print", "buzzerAfterPrint");
        case 0x1B:
            // Only 1F 1B 1F starts a guarded command; this test waits until byte 2 is present.
            if (rest.size() >= 3 && rest[2] != kUs) return NoMatch();
            return GuardedCommand(rest);
        case 0x53: return NamePair(rest);
        case 0x68: return HeatTime(rest, atEnd);
        case 0x42: {
            if (rest.size() < 3) return NeedMore();
            const std::string value = rest[2] > 1 ? UnknownValue(rest[2]) : OnOff(rest[2] == 1);
            return Done(3, "2D barcode: " + value, {{"barcode2d", value}});
        }
        case 0x69: {
            if (rest.size() < 6) return NeedMore();
            const std::string address = Dotted(rest.subspan(2, 4));
            return Done(6, "IP address: " + address, {{"ip", address}});
        }
        case 0x25: return SubnetOrGateway(rest);
        case 0x6D: {
            if (rest.size() < 8) return NeedMore();
            const std::string mac = MacHex(rest.subspan(2, 6));
            return Done(8, "MAC address: " + mac, {{"mac", mac}});
        }
        case 0x70: return Duplex(rest);
        case 0x62: return InterfaceCommand(rest);
        case 0x77: return WifiOrSequence(rest, atEnd);
        case 0x75: {
            if (rest.size() < 6) return NeedMore();
            // Bytes 2-5 give the declared firmware length, most significant first. The 6 header
            // bytes are consumed, and the step also carries a StreamStart of kind Firmware with
            // that count.
            const std::uint64_t declared = (std::uint64_t{rest[2]} << 24) | (std::uint64_t{rest[3]} << 16) |
                                           (std::uint64_t{rest[4]} << 8) | rest[5];
            ParseStep step = Done(6, "Firmware download: " + Number(declared) + " bytes declared");
            step.stream = StreamStart{StreamStart::Kind::Firmware, declared};
            return step;
        }
        default: return NoMatch();
    }
}

}  // namespace

ParseStep ParseVendorCommand(ByteView rest, bool atEnd) {
    if (rest.empty()) return NoMatch();
    // For 0x03 and 0x1D, the prefix is rejected as soon as enough bytes exist to tell; shorter
    // input waits.
    switch (rest[0]) {
        case kUs: return UsCommand(rest, atEnd);
        case 0x03:
            if (rest.size() >= 3 && !StartsWith(rest, {0x03, 0xFF, 0x60})) return NoMatch();
            return VxmParameters(rest);
        case 0x12:
            if (rest.size() < 2) return NeedMore();
            return rest[1] == 0x54 ? Done(2, "Self test") : NoMatch();
        case 0x1C:
            if (rest.size() < 2) return NeedMore();
            if (rest[1] == 0x52) return Done(2, "Reboot");
            if (rest[1] == 0x71) {
                if (rest.size() < 3) return NeedMore();
                ParseStep step = Done(3, "Logo download: " + Number(rest[2]) + " logos");
                // Byte 2 is the logo count; 3 bytes are consumed, and the StreamStart of kind
                // Logos carries that count.
                step.stream = StreamStart{StreamStart::Kind::Logos, rest[2]};
                return step;
            }
            return NoMatch();
        case 0x1D:
            // GS ( F: where printing starts and where the cutter cuts after the mark.
            if (rest.size() >= 5 && !StartsWith(rest, {0x1D, 0x28, 0x46, 0x04, 0x00})) return NoMatch();
            if (rest.size() < 2 || (rest[1] != 0x28)) return rest.size() < 2 ? NeedMore() : NoMatch();
            if (rest.size() < 9) return NeedMore();
            {
                const std::uint16_t dots = Low16(rest.subspan(7, 2));
                const std::string what = rest[5] == 1   ? "Print start"
                                         : rest[5] == 2 ? "Cut position"
                                                        : "Adjustment " + UnknownValue(rest[5]);
                // Uses the same dots-to-millimetres rule as the black-mark length, so 24 dots
                // shows as "24 dots (3 mm)".
                const std::string value = Number(dots) + " dots (" + Number(dots / 8) + " mm)";
                return Done(9, what + " after the black mark: " + value + (rest[6] ? " backwards" : ""),
                            {{rest[5] == 1 ? "printStartAfterMark" : "cutAfterMark", value}});
            }
        default: return NoMatch();
    }
}

}  // namespace kelvad::sim
