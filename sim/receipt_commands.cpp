#include "sim/receipt_commands.h"

#include <algorithm>
#include <string>

#include "sim/decoded_text.h"

namespace kelvad::sim {

namespace {

// A text run is shown in pieces of at most this many bytes, so a receipt
// without line ends is still shown while it arrives.
constexpr std::size_t kLongestTextPiece = 4096;
// A barcode's data ends at its zero; longer data is not a barcode.
constexpr std::size_t kLongestBarcode = 255;

ParseStep NeedMore() {
    return {ParseStep::Kind::NeedMore, 0, {}, {}};
}
ParseStep NoMatch() {
    return {};
}

ParseStep Done(std::size_t length, std::string text) {
    ParseStep step;
    step.kind = ParseStep::Kind::Done;
    step.length = length;
    step.command.text = std::move(text);
    return step;
}

// The head is shown; the image data that follows is passed over unread.
ParseStep DoneThenSkip(std::size_t length, std::string text, std::uint64_t skip) {
    ParseStep step = Done(length, std::move(text));
    if (skip > 0) step.stream = StreamStart{StreamStart::Kind::Skip, skip};
    return step;
}

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

// How many bytes the UTF-8 sequence led by `lead` takes; 0 for a byte that
// cannot lead one.
std::size_t Utf8Span(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

ParseStep Text(ByteView rest, bool atEnd) {
    std::size_t at = 0;
    while (at < rest.size() && at < kLongestTextPiece) {
        const std::uint8_t byte = rest[at];
        if (byte >= 0x20 && byte < 0x7F) {
            ++at;
            continue;
        }
        const std::size_t span = byte >= 0x80 ? Utf8Span(byte) : 0;
        if (span == 0) break;
        if (at + span > rest.size()) {
            if (!atEnd) return NeedMore();
            break;
        }
        if (!std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(at + 1),
                         rest.begin() + static_cast<std::ptrdiff_t>(at + span),
                         [](std::uint8_t b) { return (b & 0xC0) == 0x80; }))
            break;
        at += span;
    }
    if (at == 0) return NoMatch();
    // The run may go on in the next bytes to arrive.
    if (at == rest.size() && !atEnd && at < kLongestTextPiece) return NeedMore();
    return Done(at, "Text: " + Quoted(rest.first(at)));
}

std::string Alignment(std::uint8_t n) {
    switch (n) {
        case 0:
        case '0': return "left";
        case 1:
        case '1': return "centre";
        case 2:
        case '2': return "right";
        default: return UnknownValue(n);
    }
}

std::string Underline(std::uint8_t n) {
    switch (n) {
        case 0:
        case '0': return "off";
        case 1:
        case '1': return "1 dot";
        case 2:
        case '2': return "2 dots";
        default: return UnknownValue(n);
    }
}

ParseStep Esc(ByteView rest) {
    if (rest.size() < 2) return NeedMore();
    const std::uint8_t command = rest[1];
    if (command == 0x40) return Done(2, "Initialise");
    if (rest.size() < 3) {
        switch (command) {
            case 0x45:
            case 0x47:
            case 0x2D:
            case 0x61:
            case 0x21:
            case 0x64:
            case 0x4A:
            case 0x74:
            case 0x70:
            case 0x2A: return NeedMore();
            default: return NoMatch();
        }
    }
    const std::uint8_t n = rest[2];
    switch (command) {
        case 0x45: return Done(3, std::string("Bold ") + OnOff(n & 1));
        case 0x47: return Done(3, std::string("Double strike ") + OnOff(n & 1));
        case 0x2D: return Done(3, "Underline " + Underline(n));
        case 0x61: return Done(3, "Align " + Alignment(n));
        case 0x21:
            return Done(3, std::string("Print mode: font ") + ((n & 1) ? "B" : "A") + ((n & 0x08) ? ", bold" : "") +
                               ((n & 0x10) ? ", double height" : "") + ((n & 0x20) ? ", double width" : "") +
                               ((n & 0x80) ? ", underline" : ""));
        case 0x64: return Done(3, "Feed " + Number(n) + " lines");
        case 0x4A: return Done(3, "Feed " + Number(n) + " dots");
        case 0x74: return Done(3, "Character code table " + Number(n));
        case 0x70:
            if (rest.size() < 5) return NeedMore();
            return Done(5, "Cash drawer pulse on pin " + Number(n & 1 ? 5 : 2));
        case 0x2A: {
            if (rest.size() < 5) return NeedMore();
            const std::uint64_t columns = Low16(rest.subspan(3, 2));
            const bool tall = n == 32 || n == 33;
            if (n > 1 && !tall) return NoMatch();
            return DoneThenSkip(5, "Bit image: " + Number(columns) + " columns, " + (tall ? "24" : "8") + " dots high",
                                columns * (tall ? 3 : 1));
        }
        default: return NoMatch();
    }
}

ParseStep Barcode(ByteView rest) {
    if (rest.size() < 3) return NeedMore();
    const std::uint8_t system = rest[2];
    if (system <= 6) {
        const auto end = std::find(rest.begin() + 3, rest.end(), 0);
        if (end == rest.end()) return rest.size() - 3 > kLongestBarcode ? NoMatch() : NeedMore();
        return Done(static_cast<std::size_t>(end - rest.begin()) + 1,
                    "Barcode (system " + Number(system) + "): " + Quoted(ByteView(rest.begin() + 3, end)));
    }
    if (system >= 65 && system <= 73) {
        if (rest.size() < 4) return NeedMore();
        const std::size_t length = 4 + rest[3];
        if (rest.size() < length) return NeedMore();
        return Done(length, "Barcode (system " + Number(system) + "): " + Quoted(rest.subspan(4, rest[3])));
    }
    return NoMatch();
}

ParseStep Gs(ByteView rest) {
    if (rest.size() < 3)
        return rest.size() < 2 ? NeedMore()
               : (rest[1] == 0x21 || rest[1] == 0x56 || rest[1] == 0x42 || rest[1] == 0x76 || rest[1] == 0x6B ||
                  rest[1] == 0x68 || rest[1] == 0x77 || rest[1] == 0x48)
                   ? NeedMore()
                   : NoMatch();
    const std::uint8_t n = rest[2];
    switch (rest[1]) {
        case 0x21:
            return Done(3,
                        "Character size: " + Number((n >> 4) + 1) + " x wide, " + Number((n & 0x0F) + 1) + " x high");
        case 0x42: return Done(3, std::string("Reverse printing ") + OnOff(n & 1));
        case 0x68: return Done(3, "Barcode height " + Number(n) + " dots");
        case 0x77: return Done(3, "Barcode module width " + Number(n));
        case 0x48: return Done(3, "Barcode text position " + Number(n));
        case 0x56:
            if (n == 0 || n == '0') return Done(3, "Full cut");
            if (n == 1 || n == '1') return Done(3, "Partial cut");
            if (n == 65 || n == 66) {
                if (rest.size() < 4) return NeedMore();
                return Done(4,
                            std::string("Feed ") + Number(rest[3]) + " and " + (n == 65 ? "full" : "partial") + " cut");
            }
            return NoMatch();
        case 0x6B: return Barcode(rest);
        case 0x76: {
            if (n != 0x30) return NoMatch();
            if (rest.size() < 8) return NeedMore();
            const std::uint64_t widthBytes = Low16(rest.subspan(4, 2));
            const std::uint64_t height = Low16(rest.subspan(6, 2));
            return DoneThenSkip(8, "Raster image: " + Number(widthBytes * 8) + " x " + Number(height) + " dots",
                                widthBytes * height);
        }
        default: return NoMatch();
    }
}

}  // namespace

ParseStep ParseReceiptCommand(ByteView rest, bool atEnd) {
    if (rest.empty()) return NoMatch();
    switch (rest[0]) {
        case 0x0A: return Done(1, "Line feed");
        case 0x0D: return Done(1, "Carriage return");
        case 0x0C: return Done(1, "Form feed (to the next black mark)");
        case 0x09: return Done(1, "Tab");
        case 0x1B: return Esc(rest);
        case 0x1D: return Gs(rest);
        case 0x1C:
            if (rest.size() < 2) return NeedMore();
            if (rest[1] != 0x70) return NoMatch();
            if (rest.size() < 4) return NeedMore();
            return Done(4, "Print NV image " + Number(rest[2]) + " (mode " + Number(rest[3]) + ")");
        default: return Text(rest, atEnd);
    }
}

}  // namespace kelvad::sim
