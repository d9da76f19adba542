// The threshold table written out as the text gives it, not taken from the
// code under test: an entry moved, swapped or mistyped in the code shows here,
// both in the table and in the dots of a converted picture.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "download/byte_source.h"
#include "download/logo_image.h"
#include "tests/download/bmp_fixture.h"

namespace kelvad {
namespace {

// The 16 x 16 Bayer matrix, row after row, with T[15][0] at 254 instead of 255.
constexpr std::array<std::uint8_t, 256> kThresholds = {
    0,   128, 32,  160, 8,   136, 40,  168, 2,   130, 34,  162, 10,  138, 42,  170,  //
    192, 64,  224, 96,  200, 72,  232, 104, 194, 66,  226, 98,  202, 74,  234, 106,  //
    48,  176, 16,  144, 56,  184, 24,  152, 50,  178, 18,  146, 58,  186, 26,  154,  //
    240, 112, 208, 80,  248, 120, 216, 88,  242, 114, 210, 82,  250, 122, 218, 90,   //
    12,  140, 44,  172, 4,   132, 36,  164, 14,  142, 46,  174, 6,   134, 38,  166,  //
    204, 76,  236, 108, 196, 68,  228, 100, 206, 78,  238, 110, 198, 70,  230, 102,  //
    60,  188, 28,  156, 52,  180, 20,  148, 62,  190, 30,  158, 54,  182, 22,  150,  //
    252, 124, 220, 92,  244, 116, 212, 84,  254, 126, 222, 94,  246, 118, 214, 86,   //
    3,   131, 35,  163, 11,  139, 43,  171, 1,   129, 33,  161, 9,   137, 41,  169,  //
    195, 67,  227, 99,  203, 75,  235, 107, 193, 65,  225, 97,  201, 73,  233, 105,  //
    51,  179, 19,  147, 59,  187, 27,  155, 49,  177, 17,  145, 57,  185, 25,  153,  //
    243, 115, 211, 83,  251, 123, 219, 91,  241, 113, 209, 81,  249, 121, 217, 89,   //
    15,  143, 47,  175, 7,   135, 39,  167, 13,  141, 45,  173, 5,   133, 37,  165,  //
    207, 79,  239, 111, 199, 71,  231, 103, 205, 77,  237, 109, 197, 69,  229, 101,  //
    63,  191, 31,  159, 55,  183, 23,  151, 61,  189, 29,  157, 53,  181, 21,  149,  //
    254, 127, 223, 95,  247, 119, 215, 87,  253, 125, 221, 93,  245, 117, 213, 85,   //
};

TEST(DitherTable, IsTheTableOfTheTextEntryForEntry) {
    const auto& table = DitherThresholds();
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t j = 0; j < 16; ++j) EXPECT_EQ(table[i * 16 + j], kThresholds[i * 16 + j]) << i << "," << j;
    }
}

// A colour whose grey level is exactly `grey`.
Rgb ColourOfGrey(int grey) {
    for (int blue = 0; blue < 256; ++blue) {
        const Rgb colour{static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                         static_cast<std::uint8_t>(blue)};
        if (GreyLevel(colour) == grey) return colour;
    }
    ADD_FAILURE() << "no colour of grey " << grey;
    return {};
}

TEST(DitherTable, APictureOfEveryGreyLevelPrintsTheTablesDots) {
    // 16 x 16 blocks of 16 x 16 pixels, block b of grey level b: every pair
    // of entries is told apart by the levels between them.
    std::array<Rgb, 256> colours{};
    std::set<int> greys;
    for (int grey = 0; grey < 256; ++grey) {
        colours[static_cast<std::size_t>(grey)] = ColourOfGrey(grey);
        greys.insert(GreyLevel(colours[static_cast<std::size_t>(grey)]));
    }
    ASSERT_EQ(greys.size(), 256u);
    const auto level = [](int x, int y) { return (y / 16) * 16 + x / 16; };
    const PrinterCommand file =
        test::Bmp24(256, 256, [&](int x, int y) { return colours[static_cast<std::size_t>(level(x, y))]; });
    MemoryByteSource source(file);
    const auto logo = ConvertLogo(source);
    ASSERT_TRUE(logo);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool dot = kThresholds[static_cast<std::size_t>((x % 16) * 16 + y % 16)] >= level(x, y);
            ASSERT_EQ(logo->Dot(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), dot)
                << "grey " << level(x, y) << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace kelvad
