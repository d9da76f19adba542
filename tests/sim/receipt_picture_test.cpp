// The receipt pictures the virtual printer saves: a job sent over loopback
// TCP, its PNG decoded here, and its dots checked where they must stand.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/sim/sim_process.h"

namespace {

namespace fs = std::filesystem;
using kelvad::test::SimProcess;

// A decoded picture with one bit per dot and eight dots to a byte, the most significant bit
// leftmost; after ReadPng's inversion, 1 means black.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rows;  // filter bytes removed
    bool Dot(std::uint32_t x, std::uint32_t y) const {
        // Each row takes (width + 7) / 8 bytes: at width 576 that is 72, so dot (9, 2) is bit 6 of
        // byte 2 * 72 + 1; x and y must lie inside a filled picture.
        return (rows[y * ((width + 7) / 8) + x / 8] >> (7 - x % 8)) & 1;
    }
    // The leftmost and rightmost black dot in rows [top, bottom); -1 when none.
    std::pair<int, int> Span(std::uint32_t top, std::uint32_t bottom) const {
        int first = -1, last = -1;
        for (std::uint32_t y = top; y < bottom; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                if (Dot(x, y)) {
                    // first keeps the smallest x and last the largest over all scanned rows, so
                    // the pair spans those rows taken together, not any one row.
                    if (first < 0 || static_cast<int>(x) < first) first = static_cast<int>(x);
                    last = std::max(last, static_cast<int>(x));
                }
        return {first, last};
    }
};

std::uint32_t Be32(const std::string& s, std::size_t at) {
    // Big-endian, as PNG stores lengths and sizes; each char goes through uint8_t first so that a
    // byte of 0x80 or more is not sign-extended into the upper bits.
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 2])) << 8 | static_cast<std::uint8_t>(s[at + 3]);
}

// A 1-bit greyscale PNG whose rows all use filter 0 (as the printer writes them),
// black stored as 0.
Picture ReadPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture picture;
    std::string compressed;
    // Starts past the 8-byte PNG signature; a chunk is a 4-byte length, a 4-byte type, its data
    // and a 4-byte CRC, hence the step of 12 + length and the need for 12 bytes left.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Be32(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") {
            picture.width = Be32(file, at + 8);
            picture.height = Be32(file, at + 12);
        }
        // Image data may be split over several IDAT chunks, and only their joined bytes form one
        // zlib stream.
        if (type == "IDAT") compressed += file.substr(at + 8, length);
        at += 12 + length;
    }
    const std::size_t rowBytes = (picture.width + 7) / 8;
    // Every row carries one leading filter byte, so 576 dots take 72 + 1 = 73 bytes a row.
    std::vector<std::uint8_t> raw((rowBytes + 1) * picture.height);
    uLongf size = raw.size();
    // Anything short of an exact fill means header and data disagree; the result is then an empty
    // picture of width and height 0, which the tests' size checks reject.
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK ||
        size != raw.size())
        return {};
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        // A nonzero filter byte would mean the row is stored as differences, which this reader
        // does not undo, so it gives up.
        if (raw[y * (rowBytes + 1)] != 0) return {};
        for (std::size_t b = 0; b < rowBytes; ++b)
            picture.rows.push_back(static_cast<std::uint8_t>(~raw[y * (rowBytes + 1) + 1 + b]));
    }
    return picture;
}

// Makes one loopback TCP connection, writes the whole job in a single send and closes it. The
// result is true only when the connect succeeds and every byte is accepted. MSG_NOSIGNAL keeps a
// peer that has already closed from raising SIGPIPE in the test process.
bool Send(const std::string& port, const std::string& bytes) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return sent;
}

// QR code data and print, as GS ( k stores them.
std::string QrCode(const std::string& data) {
    // The length counts the three bytes 31 50 30 ahead of the data and goes low byte first: the
    // 19-character text below gives n = 22, sent as 16 00. Literals holding a zero byte are built
    // with an explicit length so they are not cut at it.
    const std::size_t n = data.size() + 3;
    return std::string("\x1D(k\x03\x00\x31\x43\x04", 8) + std::string("\x1D(k\x03\x00\x31\x45\x30", 8) + "\x1D(k" +
           static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8) + "\x31\x50\x30" + data +
           std::string("\x1D(k\x03\x00\x31\x51\x30", 8);
}

TEST(ReceiptPicture, EveryJobIsSavedAsTheDotsThePrinterPrints) {
    // A freshly emptied folder means receipt-1.png and receipt-2.png can only come from this run.
    const fs::path saved = fs::path(KELVAD_TEST_OUTPUT_DIR) / "receipt-pictures";
    fs::remove_all(saved);
    fs::create_directories(saved);
    // Port 0 lets the system choose a free port; the listening log line reports it, and WaitFor
    // captures it.
    SimProcess sim({"--port", "0", "--no-search", "--save-dir", saved.string()});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());

    std::string receipt = "\x1B@";
    receipt +=
        "\x1B"
        "a1CENTRE\n";  // rows 0-29: 6 cells of 12 dots, centred; a glyph leaves a dot free left, one right
    receipt += std::string(
                   "\x1B"
                   "a\x00",
                   3) +
               "\x1D!\x11"
               "Big\n";  // rows 30-77: 3 cells of 24 dots
    receipt += std::string("\x1D!\x00", 3) +
               "\x1B"
               "E\x01"
               "Bold" +
               std::string(
                   "\x1B"
                   "E\x00",
                   3) +
               "\n";  // 78-107
    receipt +=
        "\x1D"
        "B\x01"
        "Rev" +
        std::string(
            "\x1D"
            "B\x00",
            3) +
        "\n";  // 108-137
    // 16 x 3 dots at rows 138-140.
    receipt += std::string("\x1Dv0\x00\x02\x00\x03\x00\xFF\x00\x00\xFF\xAA\x55", 14);
    // CODE128 "KELVAD" in code set B: start, 6 characters, check (11 modules each), stop (13): 2 dots a module.
    receipt += std::string("\x1Dh\x28\x1Dw\x02\x1DH\x00\x1Dk\x49\x08{BKELVAD", 21);  // rows 141-180
    receipt += QrCode("https://example.com");  // 25 x 25 modules of 4 dots from row 181
    receipt += "\x1DV\x01";
    // The second job: two 24-dot columns in the line, then text on the next.
    const std::string columns("\x1B*\x21\x02\x00\xFF\xFF\xFF\x81\x00\x00\n", 12);
    ASSERT_TRUE(Send(port, receipt + columns + "Second\n"));
    // Waiting for the second picture's log line makes sure both files are written before either is
    // read.
    EXPECT_FALSE(sim.WaitFor("tcp#\\d+ [0-9.:]+: Saved .*receipt-2\\.png", 10000).empty());

    const Picture first = ReadPng(saved / "receipt-1.png");
    ASSERT_EQ(first.width, 576u);
    // The QR code starts at row 181 and runs 25 * 4 = 100 rows, so the picture has at least 281.
    ASSERT_GE(first.height, 281u);
    // Six 12-dot cells are 72 wide; centred in 576 they start at (576 - 72) / 2 = 252, and with a
    // free dot at each edge the black runs from 253 to 252 + 72 - 2 = 322.
    EXPECT_EQ(first.Span(0, 24), std::make_pair(252 + 1, 252 + 72 - 2));
    // Double size makes cells 24 dots wide, and alignment is left again, so the third glyph
    // reaches past 48 but stays inside 72.
    const auto big = first.Span(30, 78);
    EXPECT_GE(big.first, 0);
    EXPECT_GT(big.second, 48);
    EXPECT_LT(big.second, 72);
    EXPECT_TRUE(first.Dot(0, 108)) << "a reversed cell is black where a glyph has no dot";
    // Reversed cells are black to their edges, so the three cells end exactly at 3 * 12 - 1 = 35.
    EXPECT_EQ(first.Span(108, 138).second, 3 * 12 - 1);
    // The rows spell the raster bytes FF 00, 00 FF and AA 55 bit by bit; x runs to 19 to also
    // check that nothing lies right of the 16 dots.
    const char* rasterRows[] = {"1111111100000000", "0000000011111111", "1010101001010101"};
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 20; ++x)
            EXPECT_EQ(first.Dot(x, 138 + y), x < 16 && rasterRows[y][x] == '1') << x << "," << y;
    // 11 + 6 * 11 + 11 + 13 = 101 modules at 2 dots each cover x 0 to 201, starting at the left
    // edge.
    EXPECT_EQ(first.Span(141, 181), std::make_pair(0, 101 * 2 - 1));
    EXPECT_EQ(first.Span(181, 281), std::make_pair(0, 25 * 4 - 1));
    EXPECT_TRUE(first.Dot(0, 181) && first.Dot(99, 181) && first.Dot(0, 280)) << "finder patterns";
    // Dot 28 is module 7, the light separator beside the top-left finder, and dot (4, 185) is
    // module (1, 1) in the finder's light ring.
    EXPECT_FALSE(first.Dot(4 * 7, 181) || first.Dot(4, 181 + 4)) << "the separator and the finder's light ring";

    const Picture second = ReadPng(saved / "receipt-2.png");
    ASSERT_EQ(second.width, 576u);
    for (std::uint32_t y = 0; y < 30; ++y) {
        // Column 0 has all 24 bits set and nothing below them, column 1 only the bits for rows 0
        // and 7, and column 2 was never sent.
        EXPECT_EQ(second.Dot(0, y), y < 24) << y;
        EXPECT_EQ(second.Dot(1, y), y == 0 || y == 7) << y;
        EXPECT_FALSE(second.Dot(2, y)) << y;
    }
    const auto text = second.Span(30, second.height);
    // The text line follows from row 30; "Second" is six 12-dot cells, so it ends before x 72.
    EXPECT_GE(text.first, 0);
    EXPECT_LT(text.second, 6 * 12);
}

TEST(ReceiptPicture, AReceiptThatNeverEndsIsCutAtItsLongestPicture) {
    const fs::path saved = fs::path(KELVAD_TEST_OUTPUT_DIR) / "receipt-longest";
    fs::remove_all(saved);
    fs::create_directories(saved);
    SimProcess sim({"--port", "0", "--no-search", "--save-dir", saved.string()});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());
    std::string feeds;
    for (int i = 0; i < 300; ++i) feeds += "\x1BJ\xFF";  // 76500 dots of paper
    // The job has no cut; the log line and the picture's height both show that only the first
    // 65536 of the 76500 rows fed are kept.
    ASSERT_TRUE(Send(port, feeds + "END\n"));
    EXPECT_FALSE(sim.WaitFor("Saved .*receipt-1\\.png \\(its first 65536 dots only\\)", 10000).empty());
    EXPECT_EQ(ReadPng(saved / "receipt-1.png").height, 65536u);
}

}  // namespace
