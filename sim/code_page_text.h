#pragma once
// Text bytes as the printer prints them: read through the selected code page
// (one byte a character, or the multi-byte tables) and shown as UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/bytes.h"

namespace kelvad::sim {

// Whether more bytes may still follow the ones at hand.
enum class StreamEnd {
    Open,    // more may come: a run that reaches the end waits for them
    Paused,  // the sender has gone quiet: show what is whole, keep a split character
    Closed,  // nothing more comes
};

struct TextRun {
    enum class Kind { None, NeedMore, Text };
    Kind kind = Kind::None;
    std::size_t length = 0;
    std::string quoted;  // "Café", with quotes and escapes as the decoder shows text
};

class CodePageText {
public:
    CodePageText();
    ~CodePageText();
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    // The text run at the start of `rest` under `codePage`, at most `longest`
    // bytes. In the single-byte tables every byte from 20 to FF but 7F is a
    // character.
    TextRun Take(ByteView rest, std::uint8_t codePage, StreamEnd end, std::size_t longest);

private:
    struct SingleByteTable {
        std::array<std::string, 256> quoted;
    };
    const SingleByteTable& Table(std::uint8_t codePage);
    TextRun TakeUtf8(ByteView rest, StreamEnd end, std::size_t longest);
    TextRun TakeMultiByte(ByteView rest, const char* charset, StreamEnd end, std::size_t longest);

    std::map<std::uint8_t, std::unique_ptr<SingleByteTable>> tables_;
    struct Converter;
    std::map<std::string, std::unique_ptr<Converter>> converters_;
};

}  // namespace kelvad::sim
