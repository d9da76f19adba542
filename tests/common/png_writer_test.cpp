// The 1-bit PNG writer read back by an independent walk of the file: chunk
// order and CRCs, the zlib stream inflated whole, every row's pixels.

#include "common/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace kelvad {
namespace {

std::uint32_t Be32(const PrinterCommand& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

struct ReadPng {
    std::vector<std::string> chunks;  // types in file order
    PrinterCommand header;            // IHDR's data
    PrinterCommand raw;               // the inflated IDAT data
};

// Walks the chunks (failing the test on a bad CRC or a short file) and
// inflates the IDAT data.
ReadPng Walk(const PrinterCommand& png) {
    ReadPng read;
    const PrinterCommand signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && PrinterCommand(png.begin(), png.begin() + 8) == signature);
    PrinterCommand compressed;
    for (std::size_t at = 8; at < png.size();) {
        if (at + 12 > png.size()) {
            ADD_FAILURE() << "file ends inside a chunk";
            return read;
        }
        const std::uint32_t length = Be32(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk longer than the file";
            return read;
        }
        const std::string type(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
        const std::uint32_t crc = std::uint32_t(crc32(0, png.data() + at + 4, 4 + length));
        EXPECT_EQ(crc, Be32(png, at + 8 + length)) << type;
        const auto data = png.begin() + std::ptrdiff_t(at + 8);
        if (type == "IHDR") read.header.assign(data, data + length);
        if (type == "IDAT") compressed.insert(compressed.end(), data, data + length);
        read.chunks.push_back(type);
        at += 12 + length;
    }
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    stream.next_in = compressed.data();
    stream.avail_in = uInt(compressed.size());
    std::vector<std::uint8_t> buffer(4096);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = uInt(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        read.raw.insert(read.raw.end(), buffer.begin(), buffer.end() - stream.avail_out);
    }
    EXPECT_EQ(status, Z_STREAM_END) << "the zlib stream does not end where the IDAT data does";
    EXPECT_EQ(stream.avail_in, 0u);
    inflateEnd(&stream);
    return read;
}

// A picture held as rows of bits (set = black) and handed out row by row.
struct Picture {
    std::uint32_t width, height;
    std::vector<PrinterCommand> rows;

    MonochromeRows Rows() const {
        return [this](std::uint32_t y, std::span<std::uint8_t> row) {
            EXPECT_EQ(row.size(), (width + 7) / 8);
            for (std::uint8_t byte : row) EXPECT_EQ(byte, 0) << "a row must arrive zeroed";
            std::copy(rows[y].begin(), rows[y].end(), row.begin());
        };
    }
};

Picture Noise(std::uint32_t width, std::uint32_t height) {
    std::mt19937 random(width * 7919u + height);
    Picture picture{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        PrinterCommand row((width + 7) / 8);
        for (auto& byte : row) byte = std::uint8_t(random());
        // Bits past the last pixel stay clear, as a row source leaves them.
        if (width % 8) row.back() &= std::uint8_t(0xFF00 >> (width % 8));
        picture.rows.push_back(row);
    }
    return picture;
}

TEST(MonochromePng, RowsComeBackAsWrittenWhiteWhereNoBitIsSet) {
    // 13 x 5 has a partial last byte; 1500 x 1000 of noise does not compress
    // below 64 KiB, so its data spans several IDAT chunks.
    for (auto [width, height] : {std::pair{13u, 5u}, std::pair{1500u, 1000u}, std::pair{1u, 1u}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Picture picture = Noise(width, height);
        const PrinterCommand png = EncodeMonochromePng(width, height, picture.Rows());
        const ReadPng read = Walk(png);
        ASSERT_GE(read.chunks.size(), 3u);
        EXPECT_EQ(read.chunks.front(), "IHDR");
        EXPECT_EQ(read.chunks.back(), "IEND");
        for (std::size_t i = 1; i + 1 < read.chunks.size(); ++i) EXPECT_EQ(read.chunks[i], "IDAT");
        if (width == 1500) {
            EXPECT_GT(read.chunks.size(), 3u);
        }
        // width, height, 1 bit, greyscale, deflate, filter method 0, no interlace
        const PrinterCommand header = {0,
                                       0,
                                       std::uint8_t(width >> 8),
                                       std::uint8_t(width),
                                       0,
                                       0,
                                       std::uint8_t(height >> 8),
                                       std::uint8_t(height),
                                       1,
                                       0,
                                       0,
                                       0,
                                       0};
        EXPECT_EQ(read.header, header);
        const std::size_t rowBytes = (width + 7) / 8;
        ASSERT_EQ(read.raw.size(), height * (1 + rowBytes));
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* stored = &read.raw[y * (1 + rowBytes)];
            ASSERT_EQ(stored[0], 0) << "filter of row " << y;
            for (std::uint32_t x = 0; x < width; ++x) {
                const bool black = picture.rows[y][x / 8] & (0x80 >> (x % 8));
                const bool white = stored[1 + x / 8] & (0x80 >> (x % 8));
                ASSERT_NE(black, white) << "at " << x << "," << y;
            }
        }
    }
}

TEST(MonochromePng, ABlankPictureIsCompressed) {
    // Stored deflate blocks would take 2000 x 250 bytes and more.
    const PrinterCommand png = EncodeMonochromePng(2000, 2000, [](std::uint32_t, std::span<std::uint8_t>) {});
    EXPECT_LT(png.size(), 4000u);
    EXPECT_EQ(Walk(png).raw.size(), 2000u * 251u);
}

TEST(MonochromePng, RefusesAnEmptyPictureAndStopsWhenTheOutputFails) {
    const MonochromeRows none = [](std::uint32_t, std::span<std::uint8_t>) {};
    EXPECT_TRUE(EncodeMonochromePng(0, 5, none).empty());
    EXPECT_TRUE(EncodeMonochromePng(5, 0, none).empty());
    EXPECT_TRUE(EncodeMonochromePng(0x80000000u, 1, none).empty());

    const Picture picture = Noise(1500, 1000);
    // The signature, IHDR's data, the first IDAT's head.
    for (int refuseAt : {1, 3, 5}) {
        int calls = 0;
        int callsAfterRefusal = 0;
        const bool written = WriteMonochromePng(1500, 1000, picture.Rows(), [&](ByteView) {
            if (++calls > refuseAt) ++callsAfterRefusal;
            return calls != refuseAt;
        });
        EXPECT_FALSE(written) << refuseAt;
        EXPECT_EQ(callsAfterRefusal, 0) << refuseAt;
    }
}

TEST(ColumnMajorRows, ReadsTheLogoLayoutRowByRow) {
    // 3 columns of 16 dots: column 0 has the top dot, column 1 the ninth,
    // column 2 the last; the rows come out one bit a pixel, leftmost first.
    const PrinterCommand columns = {0x80, 0x00, 0x00, 0x80, 0x00, 0x01};
    const MonochromeRows rows = ColumnMajorRows(columns.data(), 3, 16);
    std::vector<std::uint8_t> expected(16, 0);
    expected[0] = 0x80;
    expected[8] = 0x40;
    expected[15] = 0x20;
    for (std::uint32_t y = 0; y < 16; ++y) {
        std::uint8_t row[1] = {0};
        rows(y, row);
        EXPECT_EQ(row[0], expected[y]) << "row " << y;
    }
}

}  // namespace
}  // namespace kelvad
