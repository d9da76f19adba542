#include "sim/command_lengths.h"

namespace kelvad::sim {

namespace {

// Barcode data that ends at a zero is never longer than this.
constexpr std::size_t kLongestTerminatedBarcode = 255;
// ESC D takes at most 32 tab stops before its zero.
constexpr std::size_t kMostTabStops = 32;

CommandSpan NoMatch() {
    return {};
}
CommandSpan NeedMore() {
    return {CommandSpan::Kind::NeedMore, 0, 0};
}
CommandSpan Known(std::size_t head, std::uint64_t length) {
    return {CommandSpan::Kind::Known, head, length};
}

std::uint64_t Le16(ByteView rest, std::size_t at) {
    return rest[at] | (static_cast<std::uint64_t>(rest[at + 1]) << 8);
}

std::uint64_t Le32(ByteView rest, std::size_t at) {
    return Le16(rest, at) | (Le16(rest, at + 2) << 16);
}

// A command of a fixed total length once its head has arrived.
CommandSpan Fixed(ByteView rest, std::size_t head, std::size_t length) {
    if (rest.size() < head) return NeedMore();
    return Known(head, length);
}

// ESC ( x, FS ( x and GS ( x: pL pH give the bytes that follow them.
CommandSpan ParenForm(ByteView rest) {
    if (rest.size() < 5) return NeedMore();
    return Known(3, 5 + Le16(rest, 3));
}

CommandSpan Dle(ByteView rest) {
    if (rest.size() < 3) return NeedMore();
    switch (rest[1]) {
        case 0x04:  // DLE EOT n: real-time status; 7 and 8 carry one more byte
            if (rest[2] >= 1 && rest[2] <= 4) return Known(2, 3);
            if (rest[2] == 7 || rest[2] == 8) return Known(2, 4);
            return NoMatch();
        case 0x05:  // DLE ENQ n: real-time request
            return rest[2] <= 2 ? Known(2, 3) : NoMatch();
        case 0x14:  // DLE DC4 fn: real-time functions
            switch (rest[2]) {
                case 1:
                case 2: return Known(3, 5);
                case 3: return Known(3, 8);
                case 7: return Known(3, 4);
                case 8: return Known(3, 10);
                default: return NoMatch();
            }
        default: return NoMatch();
    }
}

// ESC & y c1 c2, then for each character from c1 to c2 its width x and y * x bytes.
CommandSpan UserCharacters(ByteView rest) {
    if (rest.size() < 5) return NeedMore();
    const std::uint8_t y = rest[2], first = rest[3], last = rest[4];
    if (first > last || y == 0 || y > 3) return NoMatch();
    std::uint64_t at = 5;
    for (int c = first; c <= last; ++c) {
        if (rest.size() <= at) return NeedMore();
        at += 1 + static_cast<std::uint64_t>(y) * rest[static_cast<std::size_t>(at)];
    }
    return Known(2, at);
}

CommandSpan Esc(ByteView rest) {
    if (rest.size() < 2) return NeedMore();
    switch (rest[1]) {
        case 0x0C:  // ESC FF: print page mode data
        case 0x32:  // ESC 2: default line spacing
        case 0x3C:  // ESC <: return home
        case 0x40:  // ESC @: initialise
        case 0x4C:  // ESC L: page mode
        case 0x53:  // ESC S: standard mode
        case 0x69:  // ESC i: partial cut
        case 0x6D:  // ESC m: partial cut
        case 0x76:  // ESC v: paper sensor status (old form)
            return Known(2, 2);
        case 0x20:  // ESC SP n: character spacing
        case 0x21:  // ESC ! n: print mode
        case 0x25:  // ESC % n: user-defined characters
        case 0x2B:  // ESC + n: line spacing in minimum units
        case 0x2D:  // ESC - n: underline
        case 0x33:  // ESC 3 n: line spacing
        case 0x3D:  // ESC = n: peripheral device
        case 0x3F:  // ESC ? n: cancel a user-defined character
        case 0x45:  // ESC E n: emphasis
        case 0x47:  // ESC G n: double strike
        case 0x4A:  // ESC J n: feed dots
        case 0x4B:  // ESC K n: reverse feed dots
        case 0x4D:  // ESC M n: font
        case 0x52:  // ESC R n: international character set
        case 0x54:  // ESC T n: page mode direction
        case 0x55:  // ESC U n: unidirectional printing
        case 0x56:  // ESC V n: 90 degree rotation
        case 0x61:  // ESC a n: justification
        case 0x64:  // ESC d n: feed lines
        case 0x65:  // ESC e n: reverse feed lines
        case 0x72:  // ESC r n: print colour
        case 0x74:  // ESC t n: character code table
        case 0x75:  // ESC u n: peripheral status (old form)
        case 0x7B:  // ESC { n: upside-down
            return Fixed(rest, 2, 3);
        case 0x24:  // ESC $ nL nH: absolute position
        case 0x42:  // ESC B n t: buzzer
        case 0x5C:  // ESC \ nL nH: relative position
        case 0x66:  // ESC f t n: cut sheet wait time
            return Fixed(rest, 2, 4);
        case 0x63:  // ESC c 3/4/5 n: paper sensors and panel buttons
            if (rest.size() < 3) return NeedMore();
            return rest[2] >= 0x30 && rest[2] <= 0x35 ? Known(3, 4) : NoMatch();
        case 0x70:  // ESC p m t1 t2: drawer kick
            return Fixed(rest, 2, 5);
        case 0x57:  // ESC W xL xH yL yH dxL dxH dyL dyH: page mode area
            return Fixed(rest, 2, 10);
        case 0x26: return UserCharacters(rest);
        case 0x28: return ParenForm(rest);
        case 0x2A: {  // ESC * m nL nH: bit image, 1 or 3 bytes a column
            if (rest.size() < 5) return NeedMore();
            const std::uint8_t m = rest[2];
            if (m != 0 && m != 1 && m != 32 && m != 33) return NoMatch();
            return Known(2, 5 + Le16(rest, 3) * (m >= 32 ? 3 : 1));
        }
        case 0x44: {  // ESC D n1 ... nk NUL: tab stops
            for (std::size_t at = 2; at < rest.size(); ++at) {
                if (rest[at] == 0) return Known(2, at + 1);
                if (at - 2 >= kMostTabStops) return NoMatch();
            }
            return NeedMore();
        }
        default: return NoMatch();
    }
}

CommandSpan Fs(ByteView rest) {
    if (rest.size() < 2) return NeedMore();
    switch (rest[1]) {
        case 0x26:  // FS &: Kanji mode
        case 0x2E:  // FS .: cancel Kanji mode
            return Known(2, 2);
        case 0x21:  // FS ! n: Kanji print mode
        case 0x2D:  // FS - n: Kanji underline
        case 0x43:  // FS C n: Kanji code system
        case 0x57:  // FS W n: Kanji quadruple size
            return Fixed(rest, 2, 3);
        case 0x3F:  // FS ? c1 c2: cancel a user-defined Kanji character
        case 0x53:  // FS S n1 n2: Kanji spacing
        case 0x70:  // FS p n m: print NV bit image
            return Fixed(rest, 2, 4);
        case 0x32:  // FS 2 c1 c2 d1 ... d72: user-defined Kanji character, 24 x 24 dots
            return Fixed(rest, 2, 4 + 72);
        case 0x28: return ParenForm(rest);
        case 0x67:  // FS g 1: write, FS g 2: read the user NV memory
            if (rest.size() < 3) return NeedMore();
            if (rest[2] == 0x32) return Known(3, 10);
            if (rest[2] != 0x31) return NoMatch();
            if (rest.size() < 10) return NeedMore();
            return Known(3, 10 + Le16(rest, 8));
        default: return NoMatch();
    }
}

CommandSpan Barcode(ByteView rest) {
    if (rest.size() < 3) return NeedMore();
    const std::uint8_t system = rest[2];
    if (system <= 6) {
        for (std::size_t at = 3; at < rest.size(); ++at) {
            if (rest[at] == 0) return Known(2, at + 1);
        }
        return rest.size() - 3 > kLongestTerminatedBarcode ? NoMatch() : NeedMore();
    }
    if (system >= 65 && system <= 79) {
        if (rest.size() < 4) return NeedMore();
        return Known(2, 4 + static_cast<std::uint64_t>(rest[3]));
    }
    return NoMatch();
}

CommandSpan Gs(ByteView rest) {
    if (rest.size() < 2) return NeedMore();
    switch (rest[1]) {
        case 0x3A:  // GS :: macro definition start and end
        case 0x63:  // GS c: print the counter
            return Known(2, 2);
        case 0x21:  // GS ! n: character size
        case 0x2F:  // GS / m: print the downloaded bit image
        case 0x42:  // GS B n: reverse printing
        case 0x45:  // GS E n: head energising
        case 0x48:  // GS H n: barcode text position
        case 0x49:  // GS I n: transmit printer ID
        case 0x54:  // GS T n: start of line in page mode
        case 0x61:  // GS a n: automatic status back
        case 0x62:  // GS b n: smoothing
        case 0x66:  // GS f n: barcode text font
        case 0x68:  // GS h n: barcode height
        case 0x72:  // GS r n: transmit status
        case 0x77:  // GS w n: barcode module width
            return Fixed(rest, 2, 3);
        case 0x24:  // GS $ nL nH: absolute vertical position
        case 0x4C:  // GS L nL nH: left margin
        case 0x50:  // GS P x y: motion units
        case 0x57:  // GS W nL nH: print area width
        case 0x5C:  // GS \ nL nH: relative vertical position
            return Fixed(rest, 2, 4);
        case 0x5E:  // GS ^ r t m: run a macro
            return Fixed(rest, 2, 5);
        case 0x7A:  // GS z 0 t1 t2: online recovery wait
            if (rest.size() < 3) return NeedMore();
            return rest[2] == 0x30 ? Known(3, 5) : NoMatch();
        case 0x43:  // GS C 0 / 1 / 2: counter
            if (rest.size() < 3) return NeedMore();
            if (rest[2] == 0x30 || rest[2] == 0x32) return Known(3, 5);
            if (rest[2] == 0x31) return Known(3, 9);
            return NoMatch();
        case 0x67:  // GS g 0 / 2: maintenance counters
            if (rest.size() < 3) return NeedMore();
            return rest[2] == 0x30 || rest[2] == 0x32 ? Known(3, 6) : NoMatch();
        case 0x56:  // GS V m [n]: cut
            if (rest.size() < 3) return NeedMore();
            switch (rest[2]) {
                case 0:
                case 1:
                case 0x30:
                case 0x31: return Known(2, 3);
                case 65:
                case 66:
                case 97:
                case 98:
                case 103:
                case 104: return Known(2, 4);
                default: return NoMatch();
            }
        case 0x28: return ParenForm(rest);
        case 0x2A:  // GS * x y: downloaded bit image, x * y * 8 bytes
            if (rest.size() < 4) return NeedMore();
            return Known(2, 4 + static_cast<std::uint64_t>(rest[2]) * rest[3] * 8);
        case 0x38:  // GS 8 L p1 p2 p3 p4: graphics with a four-byte length
            if (rest.size() < 3) return NeedMore();
            if (rest[2] != 0x4C) return NoMatch();
            if (rest.size() < 7) return NeedMore();
            return Known(3, 7 + Le32(rest, 3));
        case 0x51:  // GS Q 0 m xL xH yL yH: variable vertical size bit image
            if (rest.size() < 3) return NeedMore();
            if (rest[2] != 0x30) return NoMatch();
            if (rest.size() < 8) return NeedMore();
            return Known(3, 8 + Le16(rest, 4) * Le16(rest, 6));
        case 0x76:  // GS v 0 m xL xH yL yH: raster bit image
            if (rest.size() < 3) return NeedMore();
            if (rest[2] != 0x30) return NoMatch();
            if (rest.size() < 8) return NeedMore();
            return Known(3, 8 + Le16(rest, 4) * Le16(rest, 6));
        case 0x6B: return Barcode(rest);
        default: return NoMatch();
    }
}

}  // namespace

CommandSpan MeasureStandardCommand(ByteView rest) {
    if (rest.empty()) return NoMatch();
    switch (rest[0]) {
        case 0x09:  // HT
        case 0x0A:  // LF
        case 0x0C:  // FF
        case 0x0D:  // CR
        case 0x18:  // CAN
            return Known(1, 1);
        case 0x10: return Dle(rest);
        case 0x1B: return Esc(rest);
        case 0x1C: return Fs(rest);
        case 0x1D: return Gs(rest);
        default: return NoMatch();
    }
}

}  // namespace kelvad::sim
