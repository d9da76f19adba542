#include "download/logo_dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "download/logo_image.h"
#include "tests/download/bmp_fixture.h"

namespace kelvad {
namespace {

// The grey level exactly as the printer's conversion defines it.
int FormulaGrey(int r, int g, int b) {
    return static_cast<int>((r * 0.30 + g * 0.59) + b * 0.11);
}

int FormulaGrey(Rgb c) {
    return FormulaGrey(c.r, c.g, c.b);
}

// One row of colours in the three forms the dither loops read.
struct TestRow {
    std::vector<Rgb> colours;
    std::vector<std::uint8_t> bgr, bgrx;

    void Add(Rgb c) {
        colours.push_back(c);
        bgr.insert(bgr.end(), {c.b, c.g, c.r});
        bgrx.insert(bgrx.end(), {c.b, c.g, c.r, 0xA5});  // the byte of no colour must not count
    }
};

struct RowKernel {
    const char* name;
    std::function<void(const TestRow&, const RowThresholds&, std::uint8_t, std::uint8_t*)> dither;
};

// Every way a row reaches the dots: stored 24- and 32-bit pixels with and
// without vector instructions, and colours from the reader.
std::vector<RowKernel> RowKernels() {
    using T = const RowThresholds&;
    return {
        {"DitherBgrRow, 24-bit",
         [](const TestRow& row, T t, std::uint8_t mask, std::uint8_t* dots) {
             DitherBgrRow(row.bgr.data(), 3, row.colours.size(), t, mask, dots);
         }},
        {"DitherBgrRow, 32-bit",
         [](const TestRow& row, T t, std::uint8_t mask, std::uint8_t* dots) {
             DitherBgrRow(row.bgrx.data(), 4, row.colours.size(), t, mask, dots);
         }},
        {"DitherBgrRowPortable, 24-bit",
         [](const TestRow& row, T t, std::uint8_t mask, std::uint8_t* dots) {
             DitherBgrRowPortable(row.bgr.data(), 3, row.colours.size(), t, mask, dots);
         }},
        {"DitherBgrRowPortable, 32-bit",
         [](const TestRow& row, T t, std::uint8_t mask, std::uint8_t* dots) {
             DitherBgrRowPortable(row.bgrx.data(), 4, row.colours.size(), t, mask, dots);
         }},
        {"DitherRgbRow", [](const TestRow& row, T t, std::uint8_t mask,
                            std::uint8_t* dots) { DitherRgbRow(row.colours, t, mask, dots); }},
    };
}

// All 16.7 million colours, each against the threshold equal to its grey
// level (prints) and the one just below (does not), in alternating columns
// and then the other way round. The integer arithmetic and its settling of
// ties must give the double formula's answer for every one of them.
TEST(DitherRow, EveryColourPrintsExactlyWhenItsFormulaGreyIsAtMostTheThreshold) {
    constexpr std::uint8_t kMask = 0x10;
    constexpr std::uint8_t kOtherBits = 0x83;  // set before the call; must stay as they are
    const std::vector<RowKernel> kernels = RowKernels();
    std::vector<std::uint8_t> expected;
    std::vector<std::uint8_t> dots;
    for (int r = 0; r < 256; ++r) {
        // The colours of this red, by grey level: a row shares its thresholds.
        std::vector<TestRow> byGrey(256);
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                byGrey[static_cast<std::size_t>(FormulaGrey(r, g, b))].Add(
                    Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
            }
        }
        for (int grey = 0; grey < 256; ++grey) {
            const TestRow& row = byGrey[static_cast<std::size_t>(grey)];
            const std::size_t width = row.colours.size();
            for (int parity = 0; parity < 2 && width > 0; ++parity) {
                RowThresholds thresholds{};
                for (std::size_t k = 0; k < thresholds.size(); ++k) {
                    const int below = std::max(grey - 1, 0);
                    thresholds[k] = static_cast<std::uint8_t>(static_cast<int>(k % 2) == parity ? grey : below);
                }
                expected.resize(width);
                for (std::size_t x = 0; x < width; ++x) {
                    expected[x] = kOtherBits | (thresholds[x % 16] >= grey ? kMask : 0);
                }
                for (const RowKernel& kernel : kernels) {
                    dots.assign(width, kOtherBits);
                    kernel.dither(row, thresholds, kMask, dots.data());
                    if (dots == expected) continue;
                    const auto x = static_cast<std::size_t>(
                        std::mismatch(dots.begin(), dots.end(), expected.begin()).first - dots.begin());
                    FAIL() << kernel.name << ": colour " << r << "," << int(row.colours[x].g) << ","
                           << int(row.colours[x].b) << " (grey " << grey << ") under threshold "
                           << int(thresholds[x % 16]) << " gave " << int(dots[x]) << ", not " << int(expected[x]);
                }
            }
        }
    }
}

// A colour for every pixel, spread over the whole range and with many whose
// weighted sum is a whole number (where the double formula can fall short).
Rgb Scattered(int x, int y) {
    const unsigned h = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
    if (h % 5 == 0) {
        const auto v = static_cast<std::uint8_t>(h >> 8);
        return Rgb{v, v, v};  // a grey of equal parts: the sum is v x 1.00
    }
    return Rgb{static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16),
               static_cast<std::uint8_t>(h >> 24)};
}

// The dots that the definition gives, pixel by pixel.
void ExpectFormulaDots(const PrinterCommand& file, int width, int height, const std::function<Rgb(int, int)>& pixel,
                       const std::string& name) {
    MemoryByteSource source(file);
    auto logo = ConvertLogo(source);
    ASSERT_TRUE(logo) << name << ": " << logo.notice().detail;
    ASSERT_EQ(logo->widthDots, static_cast<std::uint32_t>((width + 7) / 8 * 8)) << name;
    ASSERT_EQ(logo->heightDots, static_cast<std::uint32_t>((height + 7) / 8 * 8)) << name;
    const auto& t = DitherThresholds();
    for (std::uint32_t y = 0; y < logo->heightDots; ++y) {
        for (std::uint32_t x = 0; x < logo->widthDots; ++x) {
            bool expected = false;
            if (x < static_cast<std::uint32_t>(width) && y < static_cast<std::uint32_t>(height)) {
                const int grey = FormulaGrey(pixel(static_cast<int>(x), static_cast<int>(y)));
                expected = t[(x % 16) * 16 + y % 16] >= grey;
            }
            ASSERT_EQ(logo->Dot(x, y), expected) << name << " at " << x << "," << y;
        }
    }
}

// Stored rows upside down: the height negative and the rows top first.
PrinterCommand TopDown(PrinterCommand file, int height) {
    const std::uint32_t offset = file[10] | file[11] << 8 | file[12] << 16 | file[13] << 24;
    const std::size_t stride = (file.size() - offset) / static_cast<std::size_t>(height);
    const auto negative = static_cast<std::uint32_t>(-height);
    for (int i = 0; i < 4; ++i) file[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(negative >> (8 * i));
    for (int i = 0; i < height / 2; ++i) {
        std::swap_ranges(file.begin() + offset + i * stride, file.begin() + offset + (i + 1) * stride,
                         file.begin() + offset + (height - 1 - i) * stride);
    }
    return file;
}

// Images of several hundred kilobytes: the reader takes their rows many at a
// time, and every row must still land where it belongs.
TEST(ConvertLogo, ImagesLargerThanOneReadGiveTheFormulasDotsEverywhere) {
    constexpr int kWidth = 301;  // not a multiple of 16: every row ends in a part of the table
    constexpr int kHeight = 1001;
    const auto bgrRows = [](std::size_t step) {
        return [step](PrinterCommand& row, int y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = Scattered(x, y);
                row.insert(row.end(), {c.b, c.g, c.r});
                if (step == 4) row.push_back(0xFF);
            }
        };
    };
    const PrinterCommand rgb24 = test::BmpFile(kWidth, kHeight, 24, {}, bgrRows(3));
    ExpectFormulaDots(rgb24, kWidth, kHeight, Scattered, "24-bit");
    ExpectFormulaDots(TopDown(rgb24, kHeight), kWidth, kHeight, Scattered, "24-bit top-down");
    ExpectFormulaDots(test::BmpFile(kWidth, kHeight, 32, {}, bgrRows(4)), kWidth, kHeight, Scattered, "32-bit");

    // A colour table: the rows reach the dots as colours.
    std::vector<Rgb> table;
    for (int i = 0; i < 256; ++i) table.push_back(Scattered(i, 7));
    const auto index = [](int x, int y) { return (x * 7 + y * 3) % 256; };
    const PrinterCommand pal8 = test::BmpFile(kWidth, kHeight, 8, table, [&](PrinterCommand& row, int y) {
        for (int x = 0; x < kWidth; ++x) row.push_back(static_cast<std::uint8_t>(index(x, y)));
    });
    ExpectFormulaDots(
        pal8, kWidth, kHeight, [&](int x, int y) { return table[static_cast<std::size_t>(index(x, y))]; }, "8-bit");
}

}  // namespace
}  // namespace kelvad
