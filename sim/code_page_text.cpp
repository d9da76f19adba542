/*
 * Reads a run of printable text from the front of the undecoded bytes under the selected code page
 * and returns it as one quoted UTF-8 string with its byte length. Take dispatches on the charset
 * entry: UTF-8 pages are checked by hand, other multi-byte pages go through an iconv converter
 * cached per charset name, and single-byte pages use a 256-entry table built once per code page.
 * Every path stops at control bytes and at the longest limit. Finish decides, from StreamEnd,
 * whether a run that reaches the end of the bytes at hand is shown now or waits for more.
 */
#include "sim/code_page_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "sim/code_page_charsets.h"
#include "sim/decoded_text.h"

namespace kelvad::sim {

// Owns one iconv descriptor that converts from the named charset to UTF-8. If iconv_open fails,
// the descriptor holds the (iconv_t)-1 sentinel, which valid() tests and the destructor skips.
struct CodePageText::Converter {
    explicit Converter(const char* charset) : cd(iconv_open("UTF-8", charset)) {}
    ~Converter() {
        if (valid()) iconv_close(cd);
    }
    bool valid() const { return cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd;
};

namespace {

// Returns 0 for continuation bytes, for the lead bytes C0 and C1, and for bytes above F4, so any
// of these ends a UTF-8 run.
std::size_t Utf8Span(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Counts the whole upper half as text, so bytes from 0x80 up are passed to the table or to iconv
// rather than stopping the run.
bool IsTextByte(std::uint8_t byte) {
    return byte >= 0x20 && byte != 0x7F;
}

// Backslash, x and two upper-case hex digits: four characters plus the terminator fit the 8-byte
// buffer.
std::string Escaped(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

// Ends a run: a run that reaches the end of what arrived may go on in the
// next bytes, and one that stopped at a split character waits for its rest.
TextRun Finish(ByteView rest, std::size_t length, bool split, StreamEnd end, std::size_t longest, std::string quoted) {
    const bool open = end == StreamEnd::Open;
    // An empty run is None, unless it stopped on the start of a split character while more may
    // still come (Open or Paused); then it is NeedMore with length 0.
    if (length == 0) return split && end != StreamEnd::Closed ? TextRun{TextRun::Kind::NeedMore, 0, {}} : TextRun{};
    // While Open, a split character waits, and so does a run that uses every byte at hand without
    // reaching longest. For example, 10 text bytes with longest 64 and nothing after them wait,
    // while a Paused stream shows them.
    if (open && (split || (length == rest.size() && length < longest))) return {TextRun::Kind::NeedMore, 0, {}};
    return {TextRun::Kind::Text, length, std::move(quoted)};
}

}  // namespace

// Defaulted here, where Converter is a complete type, so the unique_ptr members in the maps can
// destroy it.
CodePageText::CodePageText() = default;
CodePageText::~CodePageText() = default;

TextRun CodePageText::Take(ByteView rest, std::uint8_t codePage, StreamEnd end, std::size_t longest) {
    const CodePageCharset* charset = FindCodePageCharset(codePage);
    if (charset && charset->multiByte) {
        // Both 0xFD and 0xFA carry the UTF-8 name, so both use the hand-written reader rather than
        // iconv.
        if (std::string_view(charset->iconv) == "UTF-8") return TakeUtf8(rest, end, longest);
        return TakeMultiByte(rest, charset->iconv, end, longest);
    }
    std::size_t at = 0;
    while (at < rest.size() && at < longest && IsTextByte(rest[at])) ++at;
    // No printable byte, or an Open run that reaches the end of the input short of longest; Finish
    // turns these into None or NeedMore.
    if (at == 0 || (end == StreamEnd::Open && at == rest.size() && at < longest))
        return Finish(rest, at, false, end, longest, {});
    const SingleByteTable& table = Table(codePage);
    std::string quoted = "\"";
    // Table entries are already escaped and carry no quotes, so the run is joined and wrapped in a
    // single pair of quotes.
    for (std::size_t i = 0; i < at; ++i) quoted += table.quoted[rest[i]];
    quoted += '"';
    return {TextRun::Kind::Text, at, std::move(quoted)};
}

TextRun CodePageText::TakeUtf8(ByteView rest, StreamEnd end, std::size_t longest) {
    std::size_t at = 0;
    bool split = false;
    while (at < rest.size() && at < longest) {
        const std::uint8_t byte = rest[at];
        if (byte >= 0x20 && byte < 0x7F) {
            ++at;
            continue;
        }
        // Control bytes and DEL give span 0 here and end the run.
        const std::size_t span = byte >= 0x80 ? Utf8Span(byte) : 0;
        if (span == 0) break;
        std::size_t whole = 1;
        while (whole < span && at + whole < rest.size() && (rest[at + whole] & 0xC0) == 0x80) ++whole;
        if (whole < span) {
            // The sequence counts as split only if it ran out at the end of the input and more may
            // come. A wrong continuation byte simply ends the run before its lead byte.
            split = at + whole == rest.size() && end != StreamEnd::Closed;
            break;
        }
        at += span;
    }
    // rest.first(at) holds only whole sequences, so Quoted always gets complete UTF-8 characters.
    return Finish(rest, at, split, end, longest, Quoted(rest.first(at)));
}

TextRun CodePageText::TakeMultiByte(ByteView rest, const char* charset, StreamEnd end, std::size_t longest) {
    std::size_t candidate = 0;
    while (candidate < rest.size() && candidate < longest && IsTextByte(rest[candidate])) ++candidate;
    if (candidate == 0) return {};
    auto& converter = converters_[charset];
    if (!converter) converter = std::make_unique<Converter>(charset);
    if (!converter->valid()) return {};
    // Resets any shift state left by an earlier run on this cached descriptor.
    iconv(converter->cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> out(candidate * 4 + 16);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(rest.data()));
    std::size_t inLeft = candidate;
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    bool split = false;
    if (iconv(converter->cd, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        // A character cut off by the end of what arrived is waited for; one
        // cut off by a control byte is broken.
        split = errno == EINVAL && candidate == rest.size() && end != StreamEnd::Closed;
    }
    // inLeft is the input iconv did not convert, so length counts only converted bytes. For
    // example, 7 candidate bytes ending in a lone lead byte give EINVAL, inLeft 1 and length 6. An
    // invalid first byte gives length 0, and that byte is then reported as unknown.
    const std::size_t length = candidate - inLeft;
    const std::size_t produced = static_cast<std::size_t>(outAt - out.data());
    return Finish(rest, length, split, end, longest,
                  Quoted(ByteView(reinterpret_cast<const std::uint8_t*>(out.data()), produced)));
}

// Builds the table on first use for each code page and keeps it in tables_. Entries below 0x20
// stay empty because Take never looks them up.
const CodePageText::SingleByteTable& CodePageText::Table(std::uint8_t codePage) {
    auto& table = tables_[codePage];
    if (table) return *table;
    table = std::make_unique<SingleByteTable>();
    const CodePageCharset* charset = FindCodePageCharset(codePage);
    std::unique_ptr<Converter> converter;
    if (charset && charset->iconv) converter = std::make_unique<Converter>(charset->iconv);
    for (int value = 0x20; value <= 0xFF; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        std::string& entry = table->quoted[byte];
        if (!converter || !converter->valid()) {
            // Without a table, ASCII goes through Quoted with its quotes removed (substr drops the
            // opening one, pop_back the closing one), and the upper half is escaped.
            entry = byte < 0x80 ? Quoted(ByteView(&byte, 1)).substr(1) : Escaped(byte);
            if (byte < 0x80) entry.pop_back();
            continue;
        }
        // Resets the converter state before each single byte, so no byte depends on the one
        // converted before it.
        iconv(converter->cd, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {static_cast<char>(byte)};
        char* inAt = in;
        std::size_t inLeft = 1;
        char out[16];
        char* outAt = out;
        std::size_t outLeft = sizeof out;
        // A byte the table does not map, or one iconv holds back as an incomplete sequence, is
        // shown escaped.
        if (iconv(converter->cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
            entry = Escaped(byte);
            continue;
        }
        const std::string utf8(out, static_cast<std::size_t>(outAt - out));
        const std::string quoted = Quoted(ByteView(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
        // Quoted wraps the character in quotes; only the inner, escaped form is stored.
        entry = quoted.substr(1, quoted.size() - 2);
    }
    return *table;
}

}  // namespace kelvad::sim
