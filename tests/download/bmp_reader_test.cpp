// The BMP reader on run-length data as other programs write it, on run-length
// data that breaks the rules, and under a cancel.

#include "download/bmp_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/download/bmp_fixture.h"

namespace kelvad {
namespace {

constexpr const char* kFailId = "PO_GSTR_DOWNLOAD_LOGO_ERR";

class Collect : public BmpRowSink {
public:
    std::optional<Notice> Begin(const BmpInfo& info) override {
        info_ = info;
        pixels_.assign(std::size_t(info.width) * std::size_t(info.height), Rgb{1, 2, 3});
        return std::nullopt;
    }
    void Row(std::int32_t y, std::span<const Rgb> row) override {
        ++rows_;
        std::copy(row.begin(), row.end(), pixels_.begin() + std::ptrdiff_t(y) * info_.width);
        if (rows_ == cancelAfterRows_) cancel_.Cancel();
    }

    BmpInfo info_;
    std::vector<Rgb> pixels_;
    int rows_ = 0;
    int cancelAfterRows_ = -1;
    CancelFlag cancel_;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top
};

// A binary PPM (P6, 8 bits a colour) as ImageMagick writes it.
std::optional<Image> ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Image image;
    if (!(in >> magic >> image.width >> image.height >> maximum) || magic != "P6" || maximum != 255) return {};
    in.get();  // the one blank after the header
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != std::size_t(image.width) * std::size_t(image.height) * 3) return {};
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        image.pixels.push_back(Rgb{std::uint8_t(bytes[i]), std::uint8_t(bytes[i + 1]), std::uint8_t(bytes[i + 2])});
    }
    return image;
}

std::string ImageMagickFile(int width, const char* extension) {
    return std::string(KELVAD_SOURCE_DIR) + "/tests/data/imagemagick/rle8-w" + std::to_string(width) + extension;
}

// RLE8 bitmap, 4 x 2 pixels, colours 0 black, 1 white, 2 red.
PrinterCommand Rle8(const PrinterCommand& data) {
    return test::Rle8Bmp(4, 2, {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}}, data);
}

// The rows from the top, one letter a pixel: k black, w white, r red.
std::string Letters(const Collect& image) {
    std::string out;
    for (std::size_t i = 0; i < image.pixels_.size(); ++i) {
        if (i > 0 && i % std::size_t(image.info_.width) == 0) out += '/';
        const Rgb c = image.pixels_[i];
        out += c == Rgb{0, 0, 0} ? 'k' : c == Rgb{255, 255, 255} ? 'w' : c == Rgb{255, 0, 0} ? 'r' : '?';
    }
    return out;
}

TEST(BmpReader, ImageMagicksRle8FilesGiveThePicturesItWrote) {
    // Its writer pads each row whose width is not a multiple of 4 with a run
    // past the row's end: a run of its own (1, 257) or one that also covers
    // the row's last pixels. The PPM files hold the same pictures.
    for (int width : {1, 2, 5, 31, 33, 100, 257}) {
        SCOPED_TRACE(width);
        const auto expected = ReadPpm(ImageMagickFile(width, ".ppm"));
        ASSERT_TRUE(expected);
        auto source = FileByteSource::Open(ImageMagickFile(width, ".bmp"), kFailId);
        ASSERT_TRUE(source);
        Collect image;
        const auto refusal = ReadBmp(source.value(), image, kFailId);
        ASSERT_FALSE(refusal) << refusal->detail;
        EXPECT_EQ(image.info_.bitsPerPixel, 8);
        ASSERT_EQ(image.info_.width, expected->width);
        ASSERT_EQ(image.info_.height, expected->height);
        EXPECT_TRUE(image.pixels_ == expected->pixels);
    }
}

TEST(BmpReader, ARunPastTheRowsEndIsCutThereButNothingMayLeaveTheImage) {
    struct Case {
        const char* name;
        std::string codes;
        std::string pixels;  // or the refusal
    };
    const Case cases[] = {
        {"rows as stored", "04 01 00 00 02 02 02 00 00 01", "rrkk/wwww"},
        {"a run past the end is cut", "06 01 00 00 03 02 07 01 00 01", "rrrw/wwww"},
        {"a run that starts at the end adds nothing", "04 01 03 02 00 00 00 01", "kkkk/wwww"},
        {"a run past the last row", "04 01 00 00 04 01 00 00 02 01 00 01", "a run lies past the end of the image"},
        {"a literal run past the end", "00 05 01 01 01 01 01 00 00 01", "a literal run crosses the end of a row"},
        {"a skip out of the row", "00 02 05 00 00 01", "a skip leaves the image"},
    };
    for (const auto& c : cases) {
        PrinterCommand codes;
        ASSERT_TRUE(ParseHex(c.codes, codes)) << c.name;
        const PrinterCommand file = Rle8(codes);
        MemoryByteSource source(file);
        Collect image;
        const auto refusal = ReadBmp(source, image, kFailId);
        EXPECT_EQ(refusal ? refusal->detail : Letters(image), c.pixels) << c.name;
    }
}

// Counts its reads, and cancels after the first `cancelAfterReads` of them.
class CountingSource : public MemoryByteSource {
public:
    CountingSource(ByteView bytes, int cancelAfterReads) : MemoryByteSource(bytes), cancelAfter_(cancelAfterReads) {}
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (++reads_ == cancelAfter_) cancel_.Cancel();
        return MemoryByteSource::ReadAt(offset, out, size);
    }
    int reads_ = 0;
    CancelFlag cancel_;

private:
    int cancelAfter_;
};

TEST(BmpReader, ACancelEndsTheReadingBetweenRowsWithCancelled) {
    // Uncompressed: the sink sees row 3 of 64, then the cancel.
    const PrinterCommand plain = test::Bmp24(16, 64, Rgb{9, 9, 9});
    MemoryByteSource plainSource(plain);
    Collect image;
    image.cancelAfterRows_ = 3;
    auto refusal = ReadBmp(plainSource, image, kFailId, TransferControl{nullptr, &image.cancel_});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, kCancelledMessageId);
    EXPECT_EQ(image.rows_, 3);

    // Run-length data that moves nowhere (skips by 0, 0) finishes no row:
    // the cancel is seen between its codes, long before its 4 MiB are read.
    const PrinterCommand spinning = test::SpinningRle8(4 << 20);
    // The header takes a few reads, the codes one per 64 KiB: cancelled in
    // the second block of codes, of 64.
    CountingSource spinningSource(spinning, 6);
    Collect never;
    refusal = ReadBmp(spinningSource, never, kFailId, TransferControl{nullptr, &spinningSource.cancel_});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, kCancelledMessageId);
    EXPECT_EQ(never.rows_, 0);
    EXPECT_LT(spinningSource.reads_, 10) << "read on after the cancel";
}

}  // namespace
}  // namespace kelvad
