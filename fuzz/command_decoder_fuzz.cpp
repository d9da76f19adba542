// libFuzzer target for the virtual printer's command decoder: any byte stream,
// fed whole and fed in pieces, must read as the same lines, every line says
// something, and no payload is reported longer than declared. Built with clang
// by fuzz/command_decoder.sh; the corpus is replayed through the same function
// by an ordinary test.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/command_decoder.h"

namespace {

struct Lines : kelvad::sim::DecoderSink {
    std::vector<std::string> lines;
    std::uint64_t firmwareBytes = 0;
    void Command(const kelvad::sim::DecodedCommand& command) override {
        if (command.text.empty()) std::abort();
        lines.push_back(command.text);
    }
    void FirmwareData(kelvad::ByteView bytes) override { firmwareBytes += bytes.size(); }
    void FirmwareEnd(std::uint64_t declared, std::uint64_t received) override {
        if (received > declared || received != firmwareBytes) std::abort();
        firmwareBytes = 0;
    }
    void Logo(const kelvad::sim::ReceivedLogo& logo) override {
        if (logo.dots.size() * 8 != std::uint64_t{logo.widthDots} * logo.heightDots) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kelvad::ByteView bytes(data, size);
    Lines whole;
    kelvad::sim::CommandDecoder wholeDecoder(whole);
    wholeDecoder.Feed(bytes);
    wholeDecoder.Finish();

    // Pieces whose lengths come from the input itself.
    Lines pieces;
    kelvad::sim::CommandDecoder pieceDecoder(pieces);
    std::size_t at = 0;
    std::size_t step = size > 0 ? data[0] % 7 + 1 : 1;
    while (at < size) {
        const std::size_t take = step < size - at ? step : size - at;
        pieceDecoder.Feed(bytes.subspan(at, take));
        at += take;
        step = data[at - 1] % 13 + 1;
    }
    pieceDecoder.Finish();
    if (whole.lines != pieces.lines) std::abort();
    return 0;
}
