// How fast the virtual printer reads a long receipt: 20,000 lines of text with
// print modes, and a raster image, about 780 KB, fed in the 64 KB reads of
// its TCP loop. Run: build/bin/sim_decode_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "sim/command_decoder.h"
#include "sim/receipt_picture.h"

namespace {

using kelvad::ByteView;
using kelvad::PrinterCommand;

struct CountingSink : kelvad::sim::DecoderSink {
    std::size_t lines = 0;
    void Command(const kelvad::sim::DecodedCommand&) override { ++lines; }
};

PrinterCommand LongReceipt() {
    PrinterCommand bytes = {0x1B, 0x40};
    for (int line = 0; line < 20000; ++line) {
        if (line % 10 == 0) bytes.insert(bytes.end(), {0x1B, 0x45, static_cast<std::uint8_t>((line / 10) & 1)});
        const std::string text = "Item " + std::to_string(line) + "  Coffee with milk    3.50";
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0x0A);
    }
    // 576 x 700 dots.
    bytes.insert(bytes.end(), {0x1D, 0x76, 0x30, 0x00, 0x48, 0x00, 0xBC, 0x02});
    for (int i = 0; i < 72 * 700; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37));
    bytes.insert(bytes.end(), {0x1D, 0x56, 0x42, 0x03});
    return bytes;
}

// In the 64 KB reads of the TCP loop.
void Decode(const PrinterCommand& receipt, kelvad::sim::DecoderSink& sink) {
    kelvad::sim::CommandDecoder decoder(sink);
    for (std::size_t at = 0; at < receipt.size(); at += 65536)
        decoder.Feed(ByteView(receipt).subspan(at, std::min<std::size_t>(65536, receipt.size() - at)));
    decoder.Finish();
}

void DecodeLongReceipt(benchmark::State& state) {
    const PrinterCommand receipt = LongReceipt();
    std::size_t lines = 0;
    for (auto _ : state) {
        CountingSink sink;
        Decode(receipt, sink);
        lines = sink.lines;
    }
    state.counters["bytes"] = static_cast<double>(receipt.size());
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(DecodeLongReceipt)->Unit(benchmark::kMillisecond);

// The same receipt read and drawn as --save-dir draws it, PNG included (its
// 20,000 lines are longer than a picture holds, so the drawing stops there).
struct DrawingSink : kelvad::sim::DecoderSink {
    kelvad::sim::ReceiptPicture picture;
    std::size_t pngBytes = 0;
    void Command(const kelvad::sim::DecodedCommand& command) override {
        if (picture.Take(command)) pngBytes += picture.Png().size();
    }
};

void DrawLongReceipt(benchmark::State& state) {
    const PrinterCommand receipt = LongReceipt();
    std::size_t png = 0;
    for (auto _ : state) {
        DrawingSink sink;
        Decode(receipt, sink);
        png = sink.pngBytes;
    }
    state.counters["png_bytes"] = static_cast<double>(png);
}
BENCHMARK(DrawLongReceipt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
