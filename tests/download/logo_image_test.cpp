#include "download/logo_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>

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

std::string BlockHex(const PrinterCommand& file) {
    auto logo = Convert(file);
    if (!logo) return "refused: " + logo.notice().detail;
    return ToHex(logo->block);
}

std::string Repeat(const std::string& hex, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + hex;
    return out;
}

int DotCount(const LogoImage& logo) {
    int dots = 0;
    for (std::size_t i = kLogoBlockHeaderSize; i < logo.block.size(); ++i) dots += std::popcount(logo.block[i]);
    return dots;
}

TEST(DitherThresholds, FollowTheBayerRuleWithTheLastEntryOfTheFirstColumnAt254) {
    const auto& t = DitherThresholds();
    const std::uint8_t firstRow[] = {0, 128, 32, 160, 8, 136, 40, 168, 2, 130, 34, 162, 10, 138, 42, 170};
    const std::uint8_t firstColumn[] = {0, 192, 48, 240, 12, 204, 60, 252, 3, 195, 51, 243, 15, 207, 63, 254};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(t[static_cast<std::size_t>(k)], firstRow[k]) << "T[0][" << k << "]";
        EXPECT_EQ(t[static_cast<std::size_t>(k) * 16], firstColumn[k]) << "T[" << k << "][0]";
    }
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
    EXPECT_EQ(DotCount(*logo), 129);
}

TEST(ConvertLogo, AMonochromeImageIsBlackOrWhiteByItsColourTable) {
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
                int expected = index ? c.dotsWhereIndex1 : c.dotsWhereIndex0;
                if (expected < 0) {
                    const int grey = index ? 28 : 76;
                    expected = DitherThresholds()[static_cast<std::size_t>(x * 16 + y)] >= grey;
                }
                ASSERT_EQ(logo->Dot(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), expected == 1)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(ConvertLogo, RefusesWhatIsNotABitmap) {
    const std::string text = "hello, this is not a picture";
    auto logo = Convert(PrinterCommand(text.begin(), text.end()));
    ASSERT_FALSE(logo);
    EXPECT_EQ(logo.notice().messageId, "PO_GSTR_DOWNLOAD_LOGO_ERR");
    EXPECT_NE(logo.notice().detail.find("not a bitmap"), std::string::npos);
    EXPECT_FALSE(LoadLogoImage("/nonexistent/logo.bmp"));
}

TEST(ConvertLogo, APictureLargerThanAnyPrintersLogoMemoryIsRefusedWithItsSize) {
    // 262,144 bytes in all, 4 of them the header, may be taken: 1736 x 1208
    // dots is the largest block that fits, 2048 x 1024 the smallest that does not.
    const PrinterCommand fits = test::Bmp1(1736, 1208, kBlack, kWhite, [](int, int) { return 1; });
    auto logo = Convert(fits);
    ASSERT_TRUE(logo) << logo.notice().detail;
    EXPECT_EQ(logo->block.size(), 262140u);

    const PrinterCommand over = test::Bmp1(2048, 1024, kBlack, kWhite, [](int, int) { return 1; });
    logo = Convert(over);
    ASSERT_FALSE(logo);
    EXPECT_EQ(logo.notice().messageId, "PO_GSTR_DOWNLOAD_LOGO_ERR");
    EXPECT_EQ(
        logo.notice().detail,
        "2048 x 1024 pixels make a logo of 262148 bytes, more than a printer's logo memory of 262144 bytes holds");

    // A 1 GiB sparse RLE8 file declaring 524,280 x 480,000 pixels (31 GB of
    // dots) once ended the program for want of memory.
    char dir[] = "/tmp/kelvad-logo-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/sparse.bmp";
    ASSERT_TRUE(test::WriteSparseRle8(path, 524280, 480000, off_t{1} << 30));
    logo = LoadLogoImage(path);
    ::unlink(path.c_str());
    ::rmdir(dir);
    ASSERT_FALSE(logo);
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
        EXPECT_EQ(logo.notice().detail.rfind(c.path + ": ", 0), 0u) << logo.notice().detail;
        EXPECT_NE(logo.notice().detail.find(c.reason), std::string::npos) << logo.notice().detail;
    }
    std::filesystem::remove_all(folder);
}

TEST(LogoListCommand, IsTheHeadWithTheCountThenEveryBlockInOrder) {
    auto first = Convert(test::Bmp24(8, 8, kBlack));
    auto second = Convert(test::Bmp24(8, 1, kWhite));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ToHex(LogoListCommand({*first, *second})),
              "1C 71 02 01 00 01 00 " + Repeat("FF", 8) + " 01 00 01 00 " + Repeat("00", 8));
}

}  // namespace
}  // namespace kelvad
