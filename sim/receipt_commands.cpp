/*
 * Reads one step at the start of the receipt stream that has not been decoded yet and describes it
 * in plain words. ParseReceiptCommand sends control bytes to Standard, which asks
 * MeasureStandardCommand for the command's length and gathers the command whole or only its head.
 * Describe then picks a line by the first byte, through Esc, Gs or the FS and DLE cases it handles
 * itself; any other byte starts a text run read by CodePageText. ReceiptMode carries over between
 * calls: the initialise, code page and Kanji commands change it, and the text path reads it.
 * Status requests are stored on the step's command for the caller to answer.
 */
#include "sim/receipt_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "sim/code_page_charsets.h"
#include "sim/command_lengths.h"
#include "sim/decoded_text.h"

namespace kelvad::sim {

namespace {

// A text run is shown in pieces of at most this many bytes, so a receipt
// without line ends is still shown while it arrives.
constexpr std::size_t kLongestTextPiece = 4096;
// Commands up to this size are gathered whole before they are read; a longer
// one (a large image) is read from its head and its data passed over.
constexpr std::uint64_t kLongestGathered = 1 << 20;
// The longest head that describes a passed-over image (GS 8 L with its sizes).
constexpr std::size_t kLongestImageHead = 17;

using Text = std::optional<std::string>;

// NeedMore with length 0 tells the caller to wait for more bytes and call again from the same
// place.
ParseStep NeedMore() {
    return {ParseStep::Kind::NeedMore, 0, {}, {}};
}
ParseStep NoMatch() {
    return {};
}

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

// Example: Pick(2, {"off", "1 dot", "2 dots"}) gives "2 dots", while Pick(5) with the same names
// gives "unknown value 0x05".
std::string Pick(std::uint8_t value, std::initializer_list<const char*> names) {
    if (value < names.size()) return names.begin()[value];
    return UnknownValue(value);
}

// Many parameters are given either as a number or as its digit ('0', '1').
std::uint8_t Digit(std::uint8_t n) {
    return n >= 0x30 && n <= 0x39 ? static_cast<std::uint8_t>(n - 0x30) : n;
}

std::string Font(std::uint8_t n) {
    return Pick(Digit(n), {"A", "B", "C", "D", "E"});
}

std::string Le16Text(ByteView bytes, std::size_t at) {
    return Number(Low16(bytes.subspan(at, 2)));
}

// The command in view, with what it needs to be read.
struct Command {
    ByteView bytes;        // all of it, or its head when the data is passed over
    bool whole = true;     // false: `bytes` is the head only
    std::uint64_t length;  // the declared length
};

std::string Alignment(std::uint8_t n) {
    return Pick(Digit(n), {"left", "centre", "right"});
}

std::string Underline(std::uint8_t n) {
    return Pick(Digit(n), {"off", "1 dot", "2 dots"});
}

std::string InternationalSet(std::uint8_t n) {
    return Pick(n,
                {"USA", "France", "Germany", "UK", "Denmark I", "Sweden", "Italy", "Spain I", "Japan", "Norway",
                 "Denmark II", "Spain II", "Latin America", "Korea", "Slovenia/Croatia", "China", "Vietnam", "Arabia"});
}

std::string BarcodeSystem(std::uint8_t m) {
    if (m <= 6) return Pick(m, {"UPC-A", "UPC-E", "EAN13", "EAN8", "CODE39", "ITF", "CODABAR"});
    if (m >= 65 && m <= 79)
        return Pick(static_cast<std::uint8_t>(m - 65),
                    {"UPC-A", "UPC-E", "EAN13", "EAN8", "CODE39", "ITF", "CODABAR", "CODE93", "CODE128", "GS1-128",
                     "GS1 DataBar Omnidirectional", "GS1 DataBar Truncated", "GS1 DataBar Limited",
                     "GS1 DataBar Expanded", "CODE128 (auto)"});
    return UnknownValue(m);
}

std::string StatusName(StatusRequest::Kind kind, std::uint8_t n) {
    if (kind == StatusRequest::Kind::RealTime)
        return std::string("Real-time status request: ") +
               Pick(n, {"", "printer", "offline cause", "error cause", "paper sensor"});
    return std::string("Status request: ") + (n == 1 ? "paper sensor" : "drawer");
}

Text Esc(const Command& c, ReceiptMode& mode) {
    const ByteView w = c.bytes;
    // n is the third byte, or 0 for a two-byte command such as initialise.
    const std::uint8_t n = w.size() > 2 ? w[2] : 0;
    switch (w[1]) {
        // Initialise returns to the code page the mode started with and leaves Kanji mode.
        case 0x40:
            mode.codePage = mode.startCodePage;
            mode.kanji = false;
            return "Initialise";
        case 0x45: return std::string("Bold ") + OnOff(n & 1);
        case 0x47: return std::string("Double strike ") + OnOff(n & 1);
        case 0x2D: return "Underline " + Underline(n);
        case 0x61: return "Align " + Alignment(n);
        case 0x21:
            // Example: n = 0x19 gives "Print mode: font B, bold, double height".
            return std::string("Print mode: font ") + ((n & 1) ? "B" : "A") + ((n & 0x08) ? ", bold" : "") +
                   ((n & 0x10) ? ", double height" : "") + ((n & 0x20) ? ", double width" : "") +
                   ((n & 0x80) ? ", underline" : "");
        case 0x64: return "Feed " + Number(n) + " lines";
        case 0x65: return "Reverse feed " + Number(n) + " lines";
        case 0x4A: return "Feed " + Number(n) + " dots";
        case 0x74:
            // The mode only takes a page whose charset table exists, so text keeps decoding with
            // the old page, but the line names the requested page either way.
            if (FindCodePageCharset(n)) mode.codePage = n;
            return "Code page " + CodePageShortName(n);
        case 0x70: {
            // Example: n = '1' or 1 gives pin 5 and any other value gives pin 2; the next two
            // bytes count 2 ms steps, so 50 and 100 read as 100 ms on and 200 ms off.
            const std::uint8_t pin = Digit(n) == 1 ? 5 : 2;
            return "Cash drawer pulse on pin " + Number(pin) + ": " + Number(w[3] * 2u) + " ms on, " +
                   Number(w[4] * 2u) + " ms off";
        }
        case 0x2A: {
            const bool tall = n >= 32;
            return "Bit image: " + Le16Text(w, 3) + " columns, " + (tall ? "24" : "8") + " dots high";
        }
        case 0x4D: return "Font " + Font(n);
        case 0x32: return std::string("Line spacing: default");
        case 0x33: return "Line spacing: " + Number(n) + " dots";
        case 0x2B: return "Line spacing: " + Number(n) + "/360 inch";
        case 0x7B: return std::string("Upside-down printing ") + OnOff(n & 1);
        case 0x52: return "International character set " + InternationalSet(n);
        case 0x42: return "Buzzer: " + Number(n) + " times, " + Number(w[3] * 50u) + " ms each";
        case 0x44: {
            if (w.size() == 3) return std::string("Tab stops cleared");
            std::string text = "Tab stops at columns";
            // The last byte is never listed as a column. Example: 1B 44 08 10 00 reads "Tab stops
            // at columns 8, 16", and a three-byte command has no columns.
            for (std::size_t at = 2; at + 1 < w.size(); ++at) text += (at == 2 ? " " : ", ") + Number(w[at]);
            return text;
        }
        case 0x20: return "Character spacing " + Number(n) + " dots";
        case 0x24: return "Absolute position " + Le16Text(w, 2) + " dots";
        // The offset is signed, so FF FF reads as -1 dots.
        case 0x5C: return "Relative position " + Number(static_cast<std::int16_t>(Low16(w.subspan(2, 2)))) + " dots";
        case 0x56: return std::string("Rotation by 90 degrees ") + OnOff(Digit(n) != 0);
        case 0x69:
        case 0x6D: return std::string("Partial cut");
        case 0x3D: return std::string("Peripheral device: printer ") + ((n & 1) ? "enabled" : "disabled");
        case 0x63:
            if (n == 0x35) return std::string("Panel buttons ") + ((w[3] & 1) ? "disabled" : "enabled");
            return std::nullopt;
        default: return std::nullopt;
    }
}

// GS ( k: QR code, PDF417 and the other 2D symbols; pL pH count from cn.
Text Symbol(const Command& c) {
    const ByteView w = c.bytes;
    // Parameters are read only when the whole command was gathered, so a passed-over symbol gets
    // the unknown-command line instead. `one` means exactly one parameter byte follows fn.
    if (!c.whole || w.size() < 7) return std::nullopt;
    const std::uint8_t cn = w[5], fn = w[6];
    const std::string name = cn == 0x30   ? "PDF417"
                             : cn == 0x31 ? "QR code"
                             : cn == 0x32 ? "MaxiCode"
                             : cn == 0x35 ? "Aztec code"
                             : cn == 0x36 ? "DataMatrix"
                                          : "";
    if (name.empty()) return std::nullopt;
    const bool one = w.size() == 8;
    const std::uint8_t n = w.size() > 7 ? w[7] : 0;
    if (fn == 0x50 && w.size() >= 8) return name + " data: " + Quoted(w.subspan(8));
    if (fn == 0x51 && w.size() == 8) return "Print " + name;
    if (cn == 0x31) {
        // The model counts from '1': 0x32 gives model 2, and an n below 0x31 wraps to a large
        // value that Pick reports as unknown.
        if (fn == 0x41 && w.size() == 9)
            return "QR code " + Pick(static_cast<std::uint8_t>(n - 0x31), {"model 1", "model 2", "micro"});
        if (fn == 0x43 && one) return "QR code module size " + Number(n) + " dots";
        if (fn == 0x45 && one)
            return "QR code error correction " +
                   Pick(static_cast<std::uint8_t>(n - 0x30), {"L (7 %)", "M (15 %)", "Q (25 %)", "H (30 %)"});
    }
    if (cn == 0x30) {
        if (fn == 0x41 && one)
            return n == 0 ? std::string("PDF417 columns: automatic") : "PDF417 columns: " + Number(n);
        if (fn == 0x42 && one) return n == 0 ? std::string("PDF417 rows: automatic") : "PDF417 rows: " + Number(n);
        if (fn == 0x43 && one) return "PDF417 module width " + Number(n) + " dots";
        if (fn == 0x44 && one) return "PDF417 row height " + Number(n) + " x module width";
        if (fn == 0x45 && w.size() == 9) {
            if (n == 0x30) return "PDF417 error correction level " + Number(Digit(w[8]));
            // Example: w[8] = 5 reads as 50 %.
            if (n == 0x31) return "PDF417 error correction ratio " + Number(w[8] * 10u) + " %";
        }
        if (fn == 0x46 && one) return std::string("PDF417 ") + ((n & 1) ? "truncated" : "standard");
    }
    return std::nullopt;
}

// GS ( L and GS 8 L: `at` is where m (0x30) stands.
Text Graphics(const Command& c, std::size_t at) {
    const ByteView w = c.bytes;
    if (w.size() < at + 2 || w[at] != 0x30) return std::nullopt;
    const std::uint8_t fn = w[at + 1];
    if ((fn == 0x70 || fn == 0x71) && w.size() >= at + 10) {
        const std::string colour = Pick(static_cast<std::uint8_t>(w[at + 5] - 0x31), {"1", "2", "3", "4"});
        return "Graphics: " + Le16Text(w, at + 6) + " x " + Le16Text(w, at + 8) + " dots stored (" +
               (fn == 0x70 ? "raster" : "column") + ", colour " + colour + ")";
    }
    // A declared length of exactly at + 2 means the command carries nothing after fn.
    if (fn == 0x32 && c.length == at + 2) return std::string("Print the stored graphics");
    if ((fn == 0x45 || fn == 0x55) && c.whole && w.size() >= at + 4)
        return std::string("Print ") + (fn == 0x45 ? "NV" : "download") + " graphics " + Quoted(w.subspan(at + 2, 2));
    return std::nullopt;
}

Text Gs(const Command& c, std::optional<StatusRequest>& request) {
    const ByteView w = c.bytes;
    const std::uint8_t n = w.size() > 2 ? w[2] : 0;
    switch (w[1]) {
        // Each nibble is a multiplier minus one, so n = 0x11 gives "2 x wide, 2 x high".
        case 0x21: return "Character size: " + Number((n >> 4) + 1) + " x wide, " + Number((n & 0x0F) + 1) + " x high";
        case 0x42: return std::string("Reverse printing ") + OnOff(n & 1);
        case 0x68: return "Barcode height " + Number(n) + " dots";
        case 0x77: return "Barcode module width " + Number(n);
        case 0x48: return "Barcode text " + Pick(Digit(n), {"not printed", "above", "below", "above and below"});
        case 0x66: return "Barcode text font " + Font(n);
        case 0x62: return std::string("Smoothing ") + OnOff(n & 1);
        case 0x4C: return "Left margin " + Le16Text(w, 2) + " dots";
        case 0x57: return "Print area width " + Le16Text(w, 2) + " dots";
        case 0x56:
            if (Digit(n) == 0) return std::string("Full cut");
            if (Digit(n) == 1) return std::string("Partial cut");
            // Odd values (65, 97) are full cuts and even values (66, 98) are partial cuts; the
            // byte after n is the feed.
            if (n == 65 || n == 66 || n == 97 || n == 98)
                return "Feed " + Number(w[3]) + " and " + ((n & 1) ? "full" : "partial") + " cut";
            return std::nullopt;
        case 0x6B: {
            const std::uint8_t system = w[2];
            // For systems 0 to 6 the quoted data runs from the fourth byte up to, but not
            // including, the last byte; for systems 65 and up it is everything after the fourth
            // byte.
            const ByteView data = system <= 6 ? w.subspan(3, w.size() - 4) : w.subspan(4);
            return "Barcode " + BarcodeSystem(system) + ": " + Quoted(data);
        }
        // Bytes 4 and 5 give the width in bytes of eight dots each, so 30 00 reads as 384 dots.
        case 0x76: return "Raster image: " + Number(Low16(w.subspan(4, 2)) * 8u) + " x " + Le16Text(w, 6) + " dots";
        case 0x72:
            if (Digit(n) != 1 && Digit(n) != 2) return std::nullopt;
            // Digit lets 1 and '1' ask for the same status, and the request is stored for the
            // caller to answer.
            request = StatusRequest{StatusRequest::Kind::Transmit, Digit(n)};
            return StatusName(StatusRequest::Kind::Transmit, Digit(n));
        case 0x28:
            if (w[2] == 0x6B) return Symbol(c);
            if (w[2] == 0x4C) return Graphics(c, 5);
            return std::nullopt;
        case 0x38: return Graphics(c, 7);
        default: return std::nullopt;
    }
}

Text Describe(const Command& c, ReceiptMode& mode, std::optional<StatusRequest>& request) {
    const ByteView w = c.bytes;
    switch (w[0]) {
        case 0x0A: return std::string("Line feed");
        case 0x0D: return std::string("Carriage return");
        case 0x0C: return std::string("Form feed (to the next black mark)");
        case 0x09: return std::string("Tab");
        case 0x18: return std::string("Cancel page data");
        case 0x1B: return Esc(c, mode);
        case 0x1D: return Gs(c, request);
        case 0x1C:
            if (w[1] == 0x70) return "Print NV image " + Number(w[2]) + " (mode " + Number(w[3]) + ")";
            if (w[1] == 0x26) {
                mode.kanji = true;
                return std::string("Kanji mode on");
            }
            if (w[1] == 0x2E) {
                mode.kanji = false;
                return std::string("Kanji mode off");
            }
            return std::nullopt;
        case 0x10:
            // Only DLE EOT with n from 1 to 4 becomes a request; any other n gets the
            // unknown-command line.
            if (w[1] == 0x04 && w[2] >= 1 && w[2] <= 4) {
                request = StatusRequest{StatusRequest::Kind::RealTime, w[2]};
                return StatusName(StatusRequest::Kind::RealTime, w[2]);
            }
            // A Digit(w[3]) of 1 selects pin 5, and w[4] counts 100 ms steps.
            if (w[1] == 0x14 && w[2] == 1)
                return "Real-time cash drawer pulse on pin " + Number(Digit(w[3]) == 1 ? 5 : 2) + ": " +
                       Number(w[4] * 100u) + " ms";
            return std::nullopt;
        default: return std::nullopt;
    }
}

ParseStep Standard(ByteView rest, ReceiptMode& mode) {
    const CommandSpan span = MeasureStandardCommand(rest);
    if (span.kind == CommandSpan::Kind::NoMatch) return NoMatch();
    if (span.kind == CommandSpan::Kind::NeedMore) return NeedMore();
    // Example: a declared length of 2,000,000 is more than 1 << 20, so only the first 17 bytes are
    // taken and a Skip stream of 1,999,983 bytes follows; a 300-byte command is taken whole.
    Command command{{}, span.length <= kLongestGathered, span.length};
    const std::size_t take = command.whole ? static_cast<std::size_t>(span.length) : kLongestImageHead;
    // Even a passed-over command waits until its whole head has arrived.
    if (rest.size() < take) return NeedMore();
    command.bytes = rest.first(take);
    ParseStep step;
    step.kind = ParseStep::Kind::Done;
    step.length = take;
    const Text text = Describe(command, mode, step.command.status);
    // A command with no description still gets one line giving its head bytes in hex and its
    // declared length, and all of its length is consumed, so it is never read as text.
    step.command.text =
        text ? *text : "Unknown command " + ToHex(rest.first(span.head)) + " (" + Number(span.length) + " bytes)";
    // If the stream ends early, the payload of a described image is named "Image data" and the
    // payload of any other command "Command data".
    if (!command.whole)
        step.stream = StreamStart{StreamStart::Kind::Skip, span.length - take, text ? "Image data" : "Command data"};
    return step;
}

}  // namespace

ParseStep ParseReceiptCommand(ByteView rest, StreamEnd end, ReceiptMode& mode, CodePageText& text) {
    if (rest.empty()) return NoMatch();
    const std::uint8_t lead = rest[0];
    // Every byte below 0x20 and 0x7F is read as the start of a command; any other byte starts
    // text.
    if (lead < 0x20 || lead == 0x7F) return Standard(rest, mode);
    const CodePageCharset* charset = FindCodePageCharset(mode.codePage);
    // In Kanji mode a single-byte page gives way to the family's two-byte characters.
    const std::uint8_t page = mode.kanji && !(charset && charset->multiByte) ? kCodePageChinese : mode.codePage;
    const TextRun run = text.Take(rest, page, end, kLongestTextPiece);
    // NeedMore passes on the text reader's need for more bytes, and None means no text could be
    // read here.
    if (run.kind == TextRun::Kind::NeedMore) return NeedMore();
    if (run.kind == TextRun::Kind::None) return NoMatch();
    ParseStep step;
    step.kind = ParseStep::Kind::Done;
    step.length = run.length;
    step.command.text = "Text: " + run.quoted;
    return step;
}

}  // namespace kelvad::sim
