/*
 * Tests turn bitmap files into printer logo blocks and check the bytes, dot counts and refusals
 * that come back. Each bitmap is built in memory, either by the fixture's Bmp24 and Bmp1 or by
 * BmpRaw here. BmpRaw joins headers, masks, a colour table and pixels from StoredRows or
 * RunLength. Convert wraps the file in a MemoryByteSource and hands it to ConvertLogo. A block is
 * a four-byte size header followed by packed dot columns, which BlockHex and DotCount read back.
 * The depth test converts one Picture at many depths and compares each block with the 24-bit
 * conversion of the same colours, so any depth that reads a colour differently shows as a byte
 * difference.
 */
#include "download/logo_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "download/download_send.h"
#include "tests/download/bmp_fixture.h"

namespace kelvad {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

Result<LogoImage> Convert(const PrinterCommand& file) {
    MemoryByteSource source(file);
    return ConvertLogo(source);
}

// Turns a refusal into text with its detail, so a failing EXPECT_EQ prints why the conversion
// refused rather than an empty block.
std::string BlockHex(const PrinterCommand& file) {
    auto logo = Convert(file);
    if (!logo) return "refused: " + logo.notice().detail;
    return ToHex(logo->block);
}

// Joins the copies with single spaces and no leading space, so Repeat("E0", 3) gives "E0 E0 E0" in
// the spacing ToHex uses.
std::string Repeat(const std::string& hex, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + hex;
    return out;
}

int DotCount(const LogoImage& logo) {
    int dots = 0;
    // Starts past the header so only dot bytes count; each set bit is one printed dot.
    for (std::size_t i = kLogoBlockHeaderSize; i < logo.block.size(); ++i) dots += std::popcount(logo.block[i]);
    return dots;
}

TEST(DitherThresholds, FollowTheBayerRuleWithTheLastEntryOfTheFirstColumnAt254) {
    const auto& t = DitherThresholds();
    const std::uint8_t firstRow[] = {0, 128, 32, 160, 8, 136, 40, 168, 2, 130, 34, 162, 10, 138, 42, 170};
    const std::uint8_t firstColumn[] = {0, 192, 48, 240, 12, 204, 60, 252, 3, 195, 51, 243, 15, 207, 63, 254};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(t[static_cast<std::size_t>(k)], firstRow[k]) << "T[0][" << k << "]";
        // The table is flat with rows of 16 entries: entry k is T[0][k] and entry k*16 is T[k][0].
        EXPECT_EQ(t[static_cast<std::size_t>(k) * 16], firstColumn[k]) << "T[" << k << "][0]";
    }
    // With 254 twice and 255 never, the 256 cells hold 0..253 once each plus a second 254.
    EXPECT_EQ(std::count(t.begin(), t.end(), 254), 2);
    EXPECT_EQ(std::count(t.begin(), t.end(), 255), 0);
    // Every other value 0..253 exactly once.
    for (int v = 0; v < 254; ++v) EXPECT_EQ(std::count(t.begin(), t.end(), v), 1) << v;
}

TEST(GreyLevel, WeighsTheColoursInDoublePrecisionAndTruncates) {
    struct Case {
        Rgb colour;
        int grey;
    };
    const Case cases[] = {
        {{255, 0, 0}, 76},      {{0, 0, 255}, 28}, {{0, 255, 0}, 150},
        {{128, 128, 128}, 127}, {{0, 0, 0}, 0},    {{255, 255, 255}, 255},
    };
    // The case 128,128,128 gives 127, not 128, so the weighted sum is cut toward zero rather than
    // rounded.
    for (const auto& c : cases) {
        EXPECT_EQ(GreyLevel(c.colour), c.grey) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
    }
}

TEST(ConvertLogo, PacksColumnsWithTheSizeHeader) {
    struct Case {
        const char* name;
        PrinterCommand file;
        std::string block;
    };
    // The header gives width and then height, each in units of eight dots, low byte first: 10x3
    // rounds up to 16 by 8, giving 02 00 01 00. Each column then takes height/8 bytes with the top
    // dot in bit 0x80, so three black rows give E0 in ten columns plus six padding columns of 00.
    const Case cases[] = {
        {"10x3 black", test::Bmp24(10, 3, kBlack), "02 00 01 00 " + Repeat("E0", 10) + " " + Repeat("00", 6)},
        {"8x8 white", test::Bmp24(8, 8, kWhite), "01 00 01 00 " + Repeat("00", 8)},
        {"8x9 black", test::Bmp24(8, 9, kBlack), "01 00 02 00 " + Repeat("FF 80", 8)},
        // Rows bottom-up in the file: the top row is the last stored and prints in bit 0x80.
        {"top row black only", test::Bmp24(8, 2, [](int, int y) { return y == 0 ? kBlack : kWhite; }),
         "01 00 01 00 " + Repeat("80", 8)},
        {"left column black only", test::Bmp24(2, 8, [](int x, int) { return x == 0 ? kBlack : kWhite; }),
         "01 00 01 00 FF " + Repeat("00", 7)},
        // Five bits of 1 widen to 255: a white 16-bit image stays white, with no speckle.
        {"16-bit white",
         test::BmpFile(8, 8, 16, {},
                       [](PrinterCommand& row, int) {
                           // Each pixel is stored low byte first, so 0x7FFF goes in as FF 7F.
                           for (int x = 0; x < 8; ++x) row.insert(row.end(), {0xFF, 0x7F});  // 0x7FFF: 5-5-5 white
                       }),
         "01 00 01 00 " + Repeat("00", 8)},
    };
    for (const auto& c : cases) EXPECT_EQ(BlockHex(c.file), c.block) << c.name;
}

TEST(ConvertLogo, AUniformGreyPrintsAsManyDotsAsItsThresholdsAllow) {
    // Over one 16x16 block a grey level g prints where T >= g.
    const std::pair<int, int> levels[] = {{0, 256}, {1, 255}, {128, 128}, {254, 2}, {255, 0}};
    const auto& t = DitherThresholds();
    for (auto [grey, dots] : levels) {
        EXPECT_EQ(std::count_if(t.begin(), t.end(), [grey](int v) { return v >= grey; }), dots) << grey;
    }
    // Through the whole conversion: RGB 128 is grey 127.
    auto logo = Convert(test::Bmp24(16, 16, Rgb{128, 128, 128}));
    ASSERT_TRUE(logo);
    // Grey 127 prints at thresholds 127..253, which is 127 cells, plus both cells of 254, making
    // 129, one more than grey 128 gives.
    EXPECT_EQ(DotCount(*logo), 129);
}

TEST(ConvertLogo, AMonochromeImageIsBlackOrWhiteByItsColourTable) {
    // Cells where x+y is a multiple of 3 take index 1, all others index 0.
    const auto pattern = [](int x, int y) { return (x + y) % 3 == 0 ? 1 : 0; };
    struct Case {
        const char* name;
        Rgb colour0, colour1;
        int dotsWhereIndex0, dotsWhereIndex1;  // per 16x16 block
    };
    const Case cases[] = {
        {"black, white", kBlack, kWhite, 1, 0},
        {"inverted table", kWhite, kBlack, 0, 1},
        // Two other colours take the grey formula: red 76 and blue 28 dither.
        {"red, blue", Rgb{255, 0, 0}, Rgb{0, 0, 255}, -1, -1},
    };
    for (const auto& c : cases) {
        auto logo = Convert(test::Bmp1(16, 16, c.colour0, c.colour1, pattern));
        ASSERT_TRUE(logo) << c.name;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int index = pattern(x, y);
                // A value of -1 marks the case whose dots come from dithering the grey level
                // rather than from a black or white table entry.
                int expected = index ? c.dotsWhereIndex1 : c.dotsWhereIndex0;
                if (expected < 0) {
                    const int grey = index ? 28 : 76;
                    // Index 1 is blue with grey 28 and index 0 red with grey 76. The comparison
                    // yields 0 or 1, and the cell is looked up at x*16+y because the image is
                    // exactly one 16x16 block.
                    expected = DitherThresholds()[static_cast<std::size_t>(x * 16 + y)] >= grey;
                }
                ASSERT_EQ(logo->Dot(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), expected == 1)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

// A picture of up to 16 colours, chosen so that 5-bit red and blue and 5- or
// 6-bit green channels hold them exactly; no two of them are pure black and
// white (a 1-bit table of those two is read by colour, not by the formula).
struct Picture {
    int width, height, colours;

    // The index must be below 16; Table takes the first `colours` entries in this order.
    static Rgb Colour(int index) {
        static constexpr Rgb kColours[16] = {
            {66, 24, 198}, {198, 231, 66}, {0, 0, 0},     {255, 255, 255}, {132, 16, 0}, {0, 255, 132},
            {255, 0, 66},  {66, 231, 255}, {198, 24, 0},  {132, 255, 198}, {0, 16, 255}, {255, 231, 132},
            {198, 0, 198}, {66, 255, 0},   {132, 24, 66}, {255, 16, 255},
        };
        return kColours[index];
    }
    // Since x and y are never negative, the result lies in 0..colours-1.
    int Index(int x, int y) const { return ((x * 3 + y * 5) ^ (x * y)) % colours; }
    std::vector<Rgb> Table() const {
        std::vector<Rgb> table;
        for (int i = 0; i < colours; ++i) table.push_back(Colour(i));
        return table;
    }
};

// A file header and BITMAPINFOHEADER, then `masks`, the colour table and the pixels as given.
PrinterCommand BmpRaw(const Picture& p, int bpp, std::uint32_t compression, const PrinterCommand& masks,
                      const std::vector<Rgb>& table, const PrinterCommand& pixels) {
    // 54 is the 14-byte file header plus the 40-byte BITMAPINFOHEADER. The masks follow, then four
    // bytes per table entry, and the pixels start at offset.
    const std::uint32_t offset = 54 + std::uint32_t(masks.size() + table.size() * 4);
    PrinterCommand file = {'B', 'M'};
    // The file size field counts everything up to the last pixel byte.
    test::PutLe(file, offset + std::uint32_t(pixels.size()), 4);
    test::PutLe(file, 0, 4);
    test::PutLe(file, offset, 4);
    for (std::uint32_t field : {40u, std::uint32_t(p.width), std::uint32_t(p.height)}) test::PutLe(file, field, 4);
    test::PutLe(file, 1, 2);
    test::PutLe(file, std::uint32_t(bpp), 2);
    // These are compression, image size, two zero resolutions, colours used (the table's own
    // length) and zero important colours.
    for (std::uint32_t field : {compression, std::uint32_t(pixels.size()), 0u, 0u, std::uint32_t(table.size()), 0u}) {
        test::PutLe(file, field, 4);
    }
    file.insert(file.end(), masks.begin(), masks.end());
    // Each table entry is stored as blue, green, red and a zero byte.
    for (Rgb c : table) file.insert(file.end(), {c.b, c.g, c.r, 0});
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Rows bottom-up, each padded to 4 bytes; `pixel` appends one pixel's bits
// (`bpp` of them) to the row.
PrinterCommand StoredRows(const Picture& p, int bpp, const std::function<std::uint32_t(int x, int y)>& pixel) {
    PrinterCommand pixels;
    // Rows round up to whole 32-bit words: 37 pixels at 4 bits is 148 bits, (148+31)/32 = 5 words,
    // 20 bytes.
    const std::size_t stride = std::size_t(p.width * bpp + 31) / 32 * 4;
    // The image's bottom row is stored first and row 0 last.
    for (int y = p.height - 1; y >= 0; --y) {
        PrinterCommand row(stride, 0);
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t value = pixel(x, y);
            if (bpp < 8) {
                // Packs from the high bit down: at 2 bits per pixel, pixel 1 sits at bit offset 2
                // and shifts left by 8-2-2 = 4.
                row[std::size_t(x * bpp / 8)] |= std::uint8_t(value << (8 - bpp - x * bpp % 8));
            } else {
                // Pixels of 8 bits or more are stored low byte first.
                for (int k = 0; k < bpp / 8; ++k) row[std::size_t(x * bpp / 8 + k)] = std::uint8_t(value >> (8 * k));
            }
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

// Runs of equal indices, then an end of line; an end of image after the last row.
PrinterCommand RunLength(const Picture& p, bool four) {
    PrinterCommand data;
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width;) {
            int run = 1;
            while (x + run < p.width && run < 255 && p.Index(x + run, y) == p.Index(x, y)) ++run;
            const auto index = std::uint8_t(p.Index(x, y));
            // Each run is a count byte and then the index. In RLE4 both nibbles carry the same
            // index, so the run does not alternate between two colours.
            data.insert(data.end(), {std::uint8_t(run), std::uint8_t(four ? index << 4 | index : index)});
            x += run;
        }
        // 00 00 ends a line. After row 0, the last one stored, 00 01 ends the image instead.
        data.insert(data.end(), {0, std::uint8_t(y == 0 ? 1 : 0)});
    }
    return data;
}

PrinterCommand Masks(std::initializer_list<std::uint32_t> masks) {
    PrinterCommand bytes;
    for (std::uint32_t mask : masks) test::PutLe(bytes, mask, 4);
    return bytes;
}

// Channels of 8 bits narrowed to `bits` (the colours are exact in 5 and 6).
std::uint32_t Narrow(std::uint8_t value, int bits, int shift) {
    // Keeps the top `bits` bits and moves them to the channel's place, e.g. 198 at 5 bits is
    // 198>>3 = 24 before the shift.
    return std::uint32_t(value >> (8 - bits)) << shift;
}

TEST(ConvertLogo, EveryDepthGivesTheDotsOfTheSamePictureIn24Bits) {
    struct Case {
        const char* name;
        int colours;
        std::function<PrinterCommand(const Picture&)> write;
    };
    const auto indexed = [](int bpp) {
        return [bpp](const Picture& p) {
            return BmpRaw(p, bpp, 0, {}, p.Table(),
                          StoredRows(p, bpp, [&](int x, int y) { return std::uint32_t(p.Index(x, y)); }));
        };
    };
    const auto colour = [](const Picture& p, int x, int y) { return Picture::Colour(p.Index(x, y)); };
    const Case cases[] = {
        {"1 bit", 2, indexed(1)},
        {"2 bits", 4, indexed(2)},
        {"4 bits", 16, indexed(4)},
        {"8 bits", 16, indexed(8)},
        {"8 bits, all 256 colours in the table", 16,
         [](const Picture& p) {
             std::vector<Rgb> table;
             // These 256 entries repeat the 16 colours, so entry i holds Colour(i % 16).
             for (int i = 0; i < 256; ++i) table.push_back(Picture::Colour(i % 16));
             return BmpRaw(p, 8, 0, {}, table, StoredRows(p, 8, [&](int x, int y) {
                               // Adding 16*(x%16) picks a higher entry of the same colour, so
                               // indices reach up to 15+16*15 = 255.
                               return std::uint32_t(p.Index(x, y) + 16 * (x % 16));
                           }));
         }},
        {"RLE8", 16, [](const Picture& p) { return BmpRaw(p, 8, 1, {}, p.Table(), RunLength(p, false)); }},
        {"RLE4", 16, [](const Picture& p) { return BmpRaw(p, 4, 2, {}, p.Table(), RunLength(p, true)); }},
        {"16 bits, 5-5-5", 16,
         [&](const Picture& p) {
             return BmpRaw(p, 16, 0, {}, {}, StoredRows(p, 16, [&](int x, int y) {
                               const Rgb c = colour(p, x, y);
                               // With no masks, 16 bits are read as 5-5-5 with red highest.
                               return Narrow(c.r, 5, 10) | Narrow(c.g, 5, 5) | Narrow(c.b, 5, 0);
                           }));
         }},
        {"16 bits, 5-6-5 bit fields", 16,
         [&](const Picture& p) {
             // Compression 3 takes the three masks that follow the header.
             return BmpRaw(p, 16, 3, Masks({0xF800, 0x07E0, 0x001F}), {}, StoredRows(p, 16, [&](int x, int y) {
                               const Rgb c = colour(p, x, y);
                               return Narrow(c.r, 5, 11) | Narrow(c.g, 6, 5) | Narrow(c.b, 5, 0);
                           }));
         }},
        {"32 bits", 16,
         [&](const Picture& p) {
             return BmpRaw(p, 32, 0, {}, {}, StoredRows(p, 32, [&](int x, int y) {
                               const Rgb c = colour(p, x, y);
                               return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
                           }));
         }},
        {"32 bits, red-green-blue-alpha bit fields", 16,
         [&](const Picture& p) {
             return BmpRaw(
                 p, 32, 3, Masks({0xFF000000, 0x00FF0000, 0x0000FF00}), {}, StoredRows(p, 32, [&](int x, int y) {
                     const Rgb c = colour(p, x, y);
                     // The low byte 0x5A lies outside all three masks and must leave the dots
                     // unchanged.
                     return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | 0x5A;
                 }));
         }},
        {"32 bits, 5-bit channel fields", 16,
         [&](const Picture& p) {
             return BmpRaw(p, 32, 3, Masks({0x7C00, 0x03E0, 0x001F}), {}, StoredRows(p, 32, [&](int x, int y) {
                               const Rgb c = colour(p, x, y);
                               // The bits above the 15 masked ones are set and must be ignored.
                               return Narrow(c.r, 5, 10) | Narrow(c.g, 5, 5) | Narrow(c.b, 5, 0) | 0xFFFF8000u;
                           }));
         }},
    };
    // 37 wide: rows end inside a byte and inside a round of 16 pixels.
    for (const auto& c : cases) {
        // The 37x21 size is not a multiple of 8 or 16, so padding and partial blocks are
        // exercised.
        const Picture picture{37, 21, c.colours};
        auto reference = Convert(test::Bmp24(picture.width, picture.height,
                                             [&](int x, int y) { return Picture::Colour(picture.Index(x, y)); }));
        auto logo = Convert(c.write(picture));
        ASSERT_TRUE(reference);
        ASSERT_TRUE(logo) << c.name << ": " << logo.notice().detail;
        // The whole block, header included, must match the 24-bit one byte for byte. The dot check
        // keeps two blank blocks from passing.
        EXPECT_EQ(ToHex(logo->block), ToHex(reference->block)) << c.name;
        EXPECT_GT(DotCount(*logo), 0) << c.name;
    }
}

TEST(ConvertLogo, AColourIndexPastTheTableIsRefused) {
    // Three colours in the table of a 2-bit image; index 3 has none.
    const Picture picture{20, 3, 3};
    for (int bpp : {2, 8}) {
        // Only pixel (17,1) uses index 3, which fits in the pixel's bits at both depths but not in
        // the three-entry table.
        auto logo = Convert(BmpRaw(picture, bpp, 0, {}, picture.Table(), StoredRows(picture, bpp, [](int x, int y) {
                                       return std::uint32_t(x == 17 && y == 1 ? 3 : x % 3);
                                   })));
        ASSERT_FALSE(logo) << bpp;
        EXPECT_EQ(logo.notice().detail, "colour index 3 lies outside the colour table of 3") << bpp;
    }
}

TEST(ConvertLogo, RefusesWhatIsNotABitmap) {
    const std::string text = "hello, this is not a picture";
    auto logo = Convert(PrinterCommand(text.begin(), text.end()));
    ASSERT_FALSE(logo);
    EXPECT_EQ(logo.notice().messageId, "PO_GSTR_DOWNLOAD_LOGO_ERR");
    EXPECT_NE(logo.notice().detail.find("not a bitmap"), std::string::npos);
    // A path that cannot be opened is refused as well.
    EXPECT_FALSE(LoadLogoImage("/nonexistent/logo.bmp"));
}

TEST(ConvertLogo, APictureLargerThanAnyPrintersLogoMemoryIsRefusedWithItsSize) {
    // 262,144 bytes in all, 4 of them the header, may be taken: 1736 x 1208
    // dots is the largest block that fits, 2048 x 1024 the smallest that does not.
    const PrinterCommand fits = test::Bmp1(1736, 1208, kBlack, kWhite, [](int, int) { return 1; });
    auto logo = Convert(fits);
    ASSERT_TRUE(logo) << logo.notice().detail;
    // 1736*1208/8 = 262136 dot bytes plus the 4-byte header gives 262140, within 262144.
    EXPECT_EQ(logo->block.size(), 262140u);

    const PrinterCommand over = test::Bmp1(2048, 1024, kBlack, kWhite, [](int, int) { return 1; });
    logo = Convert(over);
    ASSERT_FALSE(logo);
    EXPECT_EQ(logo.notice().messageId, "PO_GSTR_DOWNLOAD_LOGO_ERR");
    // 2048*1024/8 = 262144 dot bytes plus 4 header bytes is 262148, and the detail reports that
    // size.
    EXPECT_EQ(
        logo.notice().detail,
        "2048 x 1024 pixels make a logo of 262148 bytes, more than a printer's logo memory of 262144 bytes holds");

    // A 1 GiB sparse RLE8 file declaring 524,280 x 480,000 pixels (31 GB of
    // dots) once ended the program for want of memory.
    char dir[] = "/tmp/kelvad-logo-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/sparse.bmp";
    // A sparse file of 1 GiB whose declared size would need 524280*480000/8 + 4 = 31456800004
    // bytes of block.
    ASSERT_TRUE(test::WriteSparseRle8(path, 524280, 480000, off_t{1} << 30));
    logo = LoadLogoImage(path);
    ::unlink(path.c_str());
    ::rmdir(dir);
    ASSERT_FALSE(logo);
    // Details from LoadLogoImage start with the path and ": ".
    EXPECT_EQ(logo.notice().detail, path +
                                        ": 524280 x 480000 pixels make a logo of 31456800004 bytes, more than a "
                                        "printer's logo memory of 262144 bytes holds");
}

TEST(LoadLogoImage, RefusesWhatIsNoRegularBitmapFileAtOnce) {
    char dir[] = "/tmp/kelvad-logo-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string folder = dir;
    // A pipe without a writer once held the open for ever.
    ASSERT_EQ(::mkfifo((folder + "/pipe.bmp").c_str(), 0600), 0);
    PrinterCommand whole = test::Bmp24(8, 8, kBlack);
    ASSERT_TRUE(test::WriteFile(folder + "/empty.bmp", {}));
    // Keeps only the first 60 bytes of a whole 8x8 file, so the length its header promises is not
    // there.
    ASSERT_TRUE(test::WriteFile(folder + "/cut.bmp", PrinterCommand(whole.begin(), whole.begin() + 60)));
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder + "/pipe.bmp", "not a regular file"},
        {folder, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {folder + "/empty.bmp", "not a bitmap"},
        {folder + "/cut.bmp", "the file is shorter than its header says"},
        {folder + "/missing.bmp", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto logo = LoadLogoImage(c.path);
        ASSERT_FALSE(logo) << c.path;
        EXPECT_EQ(logo.notice().messageId, "PO_GSTR_DOWNLOAD_LOGO_ERR");
        // rfind at position 0 checks that the detail begins with the path followed by ": ".
        EXPECT_EQ(logo.notice().detail.rfind(c.path + ": ", 0), 0u) << logo.notice().detail;
        EXPECT_NE(logo.notice().detail.find(c.reason), std::string::npos) << logo.notice().detail;
    }
    // Removes the folder together with the pipe and the two files made in it.
    std::filesystem::remove_all(folder);
}

TEST(LogoListCommand, IsTheHeadWithTheCountThenEveryBlockInOrder) {
    auto first = Convert(test::Bmp24(8, 8, kBlack));
    auto second = Convert(test::Bmp24(8, 1, kWhite));
    ASSERT_TRUE(first && second);
    // The head bytes and the count 02 come first, then each block in the order given, first and
    // then second.
    EXPECT_EQ(ToHex(LogoListCommand({*first, *second})),
              "1C 71 02 01 00 01 00 " + Repeat("FF", 8) + " 01 00 01 00 " + Repeat("00", 8));
}

}  // namespace
}  // namespace kelvad
