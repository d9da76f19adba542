// The decoder against literal bytes: each row is what a printer receives in
// one write and the lines it must show.

#include "sim/command_decoder.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvad::sim {
namespace {

// Records every callback from the decoder. Each command's text goes to lines, in arrival order,
// and the full command goes to commands, so a test can check either the shown text or the stored
// settings, offsets and status requests.
struct Collected : DecoderSink {
    std::vector<std::string> lines;
    std::vector<DecodedCommand> commands;
    // FirmwareData may arrive in several chunks. They are appended here, so the whole image can be
    // compared with the declared bytes however the input was split.
    PrinterCommand firmware;
    // Each pair is the declared length and the received length from one FirmwareEnd call. A
    // finished download and one cut short by Finish both add a pair.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> firmwareEnds;
    std::vector<ReceivedLogo> logos;
    void Command(const DecodedCommand& command) override {
        lines.push_back(command.text);
        commands.push_back(command);
    }
    void FirmwareData(ByteView bytes) override { firmware.insert(firmware.end(), bytes.begin(), bytes.end()); }
    void FirmwareEnd(std::uint64_t declared, std::uint64_t received) override {
        firmwareEnds.emplace_back(declared, received);
    }
    void Logo(const ReceivedLogo& logo) override { logos.push_back(logo); }
};

// A parse failure marks the test failed and names the offending text, but the function still
// returns, so the row's comparison also runs and reports.
PrinterCommand Hex(const std::string& text) {
    PrinterCommand bytes;
    EXPECT_TRUE(ParseHex(text, bytes)) << text;
    return bytes;
}

// Feeds the whole input in one call, then calls Finish. Finish is what turns held text into a line
// and a command still open at the end into an "Incomplete command" line, as the last row shows.
std::vector<std::string> DecodeWhole(const PrinterCommand& bytes) {
    Collected sink;
    CommandDecoder decoder(sink);
    decoder.Feed(bytes);
    decoder.Finish();
    return sink.lines;
}

struct Row {
    const char* hex;
    std::vector<std::string> lines;
};

// Each row is one write to the printer and the exact lines it must produce, in order. The same
// table is replayed below with every possible split, so each row must also decode the same way
// when its bytes arrive in pieces.
const Row kRows[] = {
    {"1F 73 02 00 00 00 00 00 FF 00 00 1F 72 00 1F 74 00",
     {"Base settings: 19200 baud, no parity, code page CHINESE, Font-A, cutter on, buzzer on, cash drawer on, 48 "
      "characters per line, density Normal, auto reprint off, buzzer after print off"}},
    {"1F 73 05 01 00 01 01 01 17 02 02 1F 72 01 1F 74 01",
     {"Base settings: 115200 baud, even parity, code page ISO-8859-1 [West Europe], Font-C, cutter off, buzzer on, "
      "cash drawer off, 40 characters per line, density Dark, auto reprint on, buzzer after print on"}},
    {"1F 73 09 00 00 00 00 00 0B 00 00",
     {"Base settings: unknown value 0x09 baud, no parity, code page unknown value 0x0B, Font-A, cutter on, buzzer on, "
      "cash drawer on, 48 characters per line, density Normal"}},
    {"12 54", {"Self test"}},
    {"1F 1B 1F 80 5A A5 3C 44", {"Black mark detection: on"}},
    {"1F 1B 1F 80 5A A5 3C 66", {"Black mark detection: off"}},
    {"1F 1B 1F 81 5A A5 3C 60 09", {"Black mark length: 2400 dots (300 mm)"}},
    {"1F 1B 1F 82 5A A5 3C 50 00", {"Black mark width: 80 dots (10 mm)"}},
    {"1D 28 46 04 00 01 00 00 00", {"Print start after the black mark: 0 dots (0 mm)"}},
    {"1D 28 46 04 00 02 00 28 00", {"Cut position after the black mark: 40 dots (5 mm)"}},
    {"48 45 4C 4C 4F 20 57 4E 52 4C 44 21 0A 0C",
     {"Text: \"HELLO WNRLD!\"", "Line feed", "Form feed (to the next black mark)"}},
    {"1D 56 00", {"Full cut"}},
    {"03 FF 60 00 00 00 00 00 10 00 8C 5E 00 00 25 80 FA 00 00 01 00 00 00 00 C8 00 C8 00",
     {"VXM parameters: 9600 baud, code page UNICODE, density Low, font A-12*24, line end CR, idle 0 s, off 0 s, "
      "maximum feed 200 mm, page length 200 mm"}},
    {"03 FF 60 00 00 00 00 00 10 00 8C 00 00 00 25 80 FA 00 00 01 00 00 00 00 C8 00 C8 00",
     {"VXM parameters refused: check byte 0x00, the payload gives 0x5E"}},
    {"1F 53 01 41 42 00 31 32 33 34 00", {"Device name \"AB\", PIN \"1234\""}},
    {"1F 53 02 4D 31 00 53 4E 00", {"Model name \"M1\", serial number \"SN\""}},
    {"1F 68 01 2C 01 1F 68 00 2C 01", {"Heat time: 300 µs"}},
    {"1F 68 01 20 03 1F 68 00 20 03", {"Heat time: 800 µs"}},
    {"1F 42 01", {"2D barcode: on"}},
    {"1F 42 00", {"2D barcode: off"}},
    {"1F 69 C0 A8 01 57 1F 25 00 FF FF FF 00 1F 25 01 C0 A8 01 01",
     {"IP address: 192.168.1.87", "Subnet mask: 255.255.255.0", "Default gateway: 192.168.1.1"}},
    {"1F 6D 00 1A FF 01 02 03", {"MAC address: 00:1A:FF:01:02:03"}},
    {"1F 70 01 01 01", {"Duplex mode: 100Mbps Full Duplex"}},
    {"1F 70 01 00 00", {"Duplex mode: 10Mbps Half Duplex"}},
    {"1F 70 00 00 00", {"Duplex mode: Auto Detect"}},
    {"1F 62 44 01", {"DHCP: Enable"}},
    {"1F 77 04 53 68 6F 70 00 00 00 00", {"Wi-Fi: SSID \"Shop\", security OPEN, mode STA"}},
    {"1F 77 02 41 42 03 01 03 6B 65 79 01", {"Wi-Fi: SSID \"AB\", security WPA2-PSK AES, key of 3 bytes, mode AP"}},
    {"1F 62 53 03 00 00 01", {"Serial interface: data 8 bits, parity None, stop 1 bit, handshake XON/XOFF"}},
    {"1F 1B 1F DC 45 4D 55 5A A5 01 55", {"Emulation: EPSON ESC/POS"}},
    {"1F 1B 1F EE 4C 5A A5 33 0A", {"Language: Taiwanese Big5"}},
    {"1F 1B 1F 96 53 50 5A A5 02 03 77 0D", {"Print speed: 160mm/s"}},
    {"1F 1B 1F A0 42 57 5A A5 04 05 88", {"Barcode width: 1:2 (Old)"}},
    {"1F 1B 1F A4 53 50 5A A5 02 03 33", {"Paper width: 58mm"}},
    {"1F 1B 1F F4 41 52 A5 55", {"Emulation auto reprint: ON"}},
    {"1F 77 30 30 31 41 00 01", {"Sequence number: code \"001A\", number 1"}},
    {"1F 77 31 32 33 34 FF FF 1B 40", {"Sequence number: code \"1234\", number 65535", "Initialise"}},
    {"1C 52", {"Reboot"}},
    // A receipt.
    {"1B 40 1B 74 13 1B 61 01 1B 45 01 1D 21 11 43 61 66 82 0A 1B 45 00 1B 64 03 1D 56 42 05",
     {"Initialise", "Code page PC858 (Euro)", "Align centre", "Bold on", "Character size: 2 x wide, 2 x high",
      "Text: \"Café\"", "Line feed", "Bold off", "Feed 3 lines", "Feed 5 and partial cut"}},
    {"1D 76 30 00 02 00 03 00 FF FF FF FF FF FF 0A", {"Raster image: 16 x 3 dots", "Line feed"}},
    {"1C 70 01 00", {"Print NV image 1 (mode 0)"}},
    // Noise between commands: reported with its offset, reading goes on.
    {"00 7F 12 54 1F 99 0A",
     {"Unknown bytes at offset 0: 00 7F", "Self test", "Unknown bytes at offset 4: 1F 99", "Line feed"}},
    // A wrong guard is not a stored setting.
    {"1F 1B 1F 80 5A A5 3D 44", {"Black mark setting refused, wrong guard: 1F 1B 1F 80 5A A5 3D 44"}},
    {"1F 1B 1F 96 53 50 5A A5 02 03 77 0A", {"Print speed refused, wrong guard: 1F 1B 1F 96 53 50 5A A5 02 03 77 0A"}},
    // Text through the selected code page.
    {"1B 74 13 43 61 66 82 20 63 72 8A 6D 65 20 33 2C 35 30 20 D5 0A",
     {"Code page PC858 (Euro)", "Text: \"Café crème 3,50 €\"", "Line feed"}},
    {"C4 C4 C4 0A", {"Text: \"───\"", "Line feed"}},
    {"1B 74 00 C3 A9", {"Code page PC437 (USA, Standard Europe)", "Text: \"├⌐\""}},
    {"1B 74 FD 43 61 66 C3 A9", {"Code page UTF-8", "Text: \"Café\""}},
    {"1B 74 FF D6 D0 CE C4 0A", {"Code page GB18030 (Chinese)", "Text: \"中文\"", "Line feed"}},
    {"1B 74 FC 82 A0", {"Code page Shift JIS (Japanese)", "Text: \"あ\""}},
    {"1B 74 01 B1 5A", {"Code page Katakana", "Text: \"ｱZ\""}},
    {"1B 74 0A 41 E0 22 5C", {"Code page Iran", "Text: \"A\\xE0\\\"\\\\\""}},
    {"1B 74 0B 80", {"Code page unknown value 0x0B", "Text: \"Ç\""}},
    {"1B 74 10 80 1B 40 80", {"Code page WPC1252 (Latin 1)", "Text: \"€\"", "Initialise", "Text: \"Ç\""}},
    {"1C 26 D6 D0 1C 2E D6", {"Kanji mode on", "Text: \"中\"", "Kanji mode off", "Text: \"╓\""}},
    // Print modes and spacing: their parameters are never text.
    {"1B 4D 01 1B 4D 30", {"Font B", "Font A"}},
    {"1B 32 1B 33 30 41", {"Line spacing: default", "Line spacing: 48 dots", "Text: \"A\""}},
    {"1B 2B 35", {"Line spacing: 53/360 inch"}},
    {"1B 7B 01 1B 7B 00", {"Upside-down printing on", "Upside-down printing off"}},
    {"1B 52 02", {"International character set Germany"}},
    {"1B 42 03 02", {"Buzzer: 3 times, 100 ms each"}},
    {"1B 44 08 10 18 00 1B 44 00", {"Tab stops at columns 8, 16, 24", "Tab stops cleared"}},
    {"1B 70 00 32 FA 1B 70 31 19 19",
     {"Cash drawer pulse on pin 2: 100 ms on, 500 ms off", "Cash drawer pulse on pin 5: 50 ms on, 50 ms off"}},
    {"10 14 01 00 03", {"Real-time cash drawer pulse on pin 2: 300 ms"}},
    {"1B 63 35 01 1B 63 35 00", {"Panel buttons disabled", "Panel buttons enabled"}},
    {"1B 20 02 1B 24 40 01 1B 3D 01",
     {"Character spacing 2 dots", "Absolute position 320 dots", "Peripheral device: printer enabled"}},
    {"1B 2A 21 02 00 1D 56 01 0A 0A 0A", {"Bit image: 2 columns, 24 dots high"}},
    {"1D 66 01 1D 62 01 1D 48 32", {"Barcode text font B", "Smoothing on", "Barcode text below"}},
    {"1D 6B 49 05 7B 42 31 32 33 1D 6B 04 41 42 43 00", {"Barcode CODE128: \"{B123\"", "Barcode CODE39: \"ABC\""}},
    // QR code and PDF417.
    {"1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 06 1D 28 6B 03 00 31 45 31",
     {"QR code model 2", "QR code module size 6 dots", "QR code error correction M (15 %)"}},
    {"1D 28 6B 0C 00 31 50 30 68 74 74 70 73 3A 2F 2F 61 1D 28 6B 03 00 31 51 30",
     {"QR code data: \"https://a\"", "Print QR code"}},
    {"1D 28 6B 03 00 30 41 00 1D 28 6B 04 00 30 45 31 02 1D 28 6B 06 00 30 50 30 41 42 43 1D 28 6B 03 00 30 51 30",
     {"PDF417 columns: automatic", "PDF417 error correction ratio 20 %", "PDF417 data: \"ABC\"", "Print PDF417"}},
    // Graphics: image data that spells a cut is image data.
    {"1D 28 4C 0E 00 30 70 30 01 01 31 10 00 02 00 1D 56 01 0A 1D 28 4C 02 00 30 32",
     {"Graphics: 16 x 2 dots stored (raster, colour 1)", "Print the stored graphics"}},
    {"1D 38 4C 0E 00 00 00 30 70 30 01 01 31 10 00 02 00 FF 1B 40 00",
     {"Graphics: 16 x 2 dots stored (raster, colour 1)"}},
    // Status requests.
    {"10 04 01 10 04 04 1D 72 01 1D 72 32",
     {"Real-time status request: printer", "Real-time status request: paper sensor", "Status request: paper sensor",
      "Status request: drawer"}},
    // Commands of the set that are not explained are passed over whole, once.
    {"1D 28 4C 07 00 30 43 30 41 31 01 00", {"Unknown command 1D 28 4C (12 bytes)"}},
    {"1D 61 0F 41", {"Unknown command 1D 61 (3 bytes)", "Text: \"A\""}},
    {"1B 26 03 41 41 02 31 32 33 34 35 36", {"Unknown command 1B 26 (12 bytes)"}},
    {"1D 28 6B 03 00 33 51 30", {"Unknown command 1D 28 6B (8 bytes)"}},
    {"1D 28 6B 0B 00 31", {"Incomplete command at offset 0: 1D 28 6B 0B 00 31"}},
    // Cut off at the end of the stream.
    {"1B 40 1F 73 02 00", {"Initialise", "Incomplete command at offset 2: 1F 73 02 00"}},
};

// The hex is streamed into the failure message so a mismatch names its row.
TEST(CommandDecoder, EachRowReadsAsItsLines) {
    for (const Row& row : kRows) {
        EXPECT_EQ(DecodeWhole(Hex(row.hex)), row.lines) << row.hex;
    }
}

// Split in two at every point, and one byte at a time: the same lines.
void ExpectSameLinesHoweverSplit(const PrinterCommand& bytes, const std::vector<std::string>& lines,
                                 const std::string& what) {
    // The cut runs from 1 to size minus 1, so both halves are non-empty. A row of n bytes is tried
    // n minus 1 times.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        Collected sink;
        CommandDecoder decoder(sink);
        // The first feed ends part-way through a command or a multi-byte character for most cuts.
        // The decoder must keep that partial state until the second feed arrives.
        decoder.Feed(ByteView(bytes).first(cut));
        decoder.Feed(ByteView(bytes).subspan(cut));
        decoder.Finish();
        EXPECT_EQ(sink.lines, lines) << what << " cut at " << cut;
    }
    Collected sink;
    CommandDecoder decoder(sink);
    // Each feed is a one-byte view of the loop variable. The decoder must not keep that view past
    // the call, because the byte changes on the next pass.
    for (std::uint8_t byte : bytes) decoder.Feed(ByteView(&byte, 1));
    decoder.Finish();
    EXPECT_EQ(sink.lines, lines) << what << " byte by byte";
}

// Runs every table row through both the two-part splits and the byte-at-a-time feed.
TEST(CommandDecoder, BytesSplitAnywhereReadTheSame) {
    for (const Row& row : kRows) ExpectSameLinesHoweverSplit(Hex(row.hex), row.lines, row.hex);
}

TEST(CommandDecoder, SettingsCarryTheStoredValues) {
    Collected sink;
    CommandDecoder decoder(sink);
    decoder.Feed(Hex("1F 69 0A 00 00 05 1F 6D 00 1A FF 01 02 03"));
    decoder.Finish();
    // The two settings commands must produce exactly two DecodedCommand records.
    ASSERT_EQ(sink.commands.size(), 2u);
    EXPECT_EQ(sink.commands[0].settings, (std::vector<SettingChange>{{"ip", "10.0.0.5"}}));
    EXPECT_EQ(sink.commands[1].settings, (std::vector<SettingChange>{{"mac", "00:1A:FF:01:02:03"}}));
    // The first command, 1F 69 0A 00 00 05, is six bytes long, so the MAC command starts at stream
    // offset 6.
    EXPECT_EQ(sink.commands[1].offset, 6u);
}

TEST(CommandDecoder, FirmwareIsPassedOnAndItsLengthsReported) {
    Collected sink;
    CommandDecoder decoder(sink);
    // The four bytes after 1F 75 declare 5 as a big-endian length. Only two data bytes come in
    // this feed, and the other three come in the next.
    decoder.Feed(Hex("1F 75 00 00 00 05 01 02"));
    // After exactly five data bytes the download ends. The following 12 54 is read as an ordinary
    // command again, which gives the "Self test" line.
    decoder.Feed(Hex("03 04 05 12 54"));
    decoder.Finish();
    EXPECT_EQ(sink.firmware, Hex("01 02 03 04 05"));
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Firmware download: 5 bytes declared",
                                                    "Firmware image: 5 bytes declared, 5 received", "Self test"}));
    EXPECT_EQ(sink.firmwareEnds, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{5, 5}}));

    Collected cut;
    CommandDecoder early(cut);
    // The declared length 00 01 00 00 is 65,536, but only AA BB follow. Finish then reports the
    // image as incomplete with 2 bytes received, and FirmwareEnd still fires once.
    early.Feed(Hex("1F 75 00 01 00 00 AA BB"));
    early.Finish();
    EXPECT_EQ(cut.lines.back(), "Firmware image incomplete: 65536 bytes declared, 2 received");
    EXPECT_EQ(cut.firmwareEnds, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{65536, 2}}));
}

TEST(CommandDecoder, LogosArriveInListOrderWithTheirDots) {
    Collected sink;
    CommandDecoder decoder(sink);
    // Two logos: 8 x 8 dots (one column of one byte... eight columns), then 16 x 8.
    decoder.Feed(Hex("1C 71 02 01 00 01 00 80 40 20 10 08 04 02 01"));
    decoder.Feed(Hex("02 00 01 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 0A"));
    decoder.Finish();
    ASSERT_EQ(sink.logos.size(), 2u);
    EXPECT_EQ(sink.logos[0].widthDots, 8u);
    EXPECT_EQ(sink.logos[0].heightDots, 8u);
    EXPECT_EQ(sink.logos[0].dots, Hex("80 40 20 10 08 04 02 01"));
    // Index counts from zero, so the second logo has index 1, while its line reads "Logo 2 of 2".
    EXPECT_EQ(sink.logos[1].index, 1u);
    EXPECT_EQ(sink.logos[1].widthDots, 16u);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Logo download: 2 logos", "Logo 1 of 2: 8 x 8 dots",
                                                    "Logo 2 of 2: 16 x 8 dots", "Line feed"}));
}

TEST(CommandDecoder, ALogoNoPrinterCouldStoreIsCountedButNotKept) {
    Collected sink;
    CommandDecoder decoder(sink);
    // 2040 x 1032 dots: 263,164 bytes with its header, just over 256 KiB.
    decoder.Feed(Hex("1C 71 02 FF 00 81 00"));
    // The data is 255 * 129 * 8 = 263,160 bytes. Together with the four bytes after the logo
    // count, that gives the 263,164 bytes named in the expected line.
    decoder.Feed(PrinterCommand(255 * 129 * 8, 0xFF));
    decoder.Feed(Hex("01 00 01 00 80 40 20 10 08 04 02 01 0A"));
    decoder.Finish();
    ASSERT_EQ(sink.logos.size(), 1u);
    // Only the small logo is handed to the sink, yet its index is still 1. The dropped logo keeps
    // its place in the numbering.
    EXPECT_EQ(sink.logos[0].index, 1u);
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{
                  "Logo download: 2 logos",
                  "Logo 1 of 2: 2040 x 1032 dots, 263164 bytes: not stored, more than the logo memory of 262144 bytes",
                  "Logo 2 of 2: 8 x 8 dots", "Line feed"}));

    // A head declaring 34 GB: 50 MB of it arrive and leave no trace in memory.
    Collected huge;
    CommandDecoder flooded(huge);
    flooded.Feed(Hex("1C 71 01 FF FF FF FF"));
    // Chunks of 1 MiB, fed 50 times, give 50 MiB of logo data that never completes the declared
    // size.
    const PrinterCommand chunk(1 << 20, 0x55);
    // mallinfo2().uordblks is glibc's count of heap bytes in use. Reading it before and after the
    // feeds measures what the decoder kept.
    const std::size_t before = ::mallinfo2().uordblks;
    for (int i = 0; i < 50; ++i) flooded.Feed(chunk);
    // The min guard keeps the subtraction from wrapping if heap use fell during the feeds.
    const std::size_t grown = ::mallinfo2().uordblks - std::min(before, ::mallinfo2().uordblks);
    // Growth must stay under 8 MiB, well below the 50 MiB fed. This holds only if an oversized
    // logo's bytes are counted and dropped, not buffered.
    EXPECT_LT(grown, 8u << 20);
    flooded.Finish();
    EXPECT_TRUE(huge.logos.empty());
    // The received count is 50 * 1,048,576 + 4 = 52,428,804, so the four bytes after the logo
    // count are counted as well as the data.
    EXPECT_EQ(huge.lines.back(), "Logo 1 of 1 incomplete: 52428804 of 34358689804 bytes received");
}

}  // namespace
}  // namespace kelvad::sim

namespace kelvad::sim {
namespace {

// What a point-of-sale library sends for a receipt with a logo, a QR code and
// a barcode: the image data holds every byte value, cut and line feed included.
PrinterCommand LibraryReceipt() {
    PrinterCommand bytes = Hex("1B 40 1B 74 13 1B 61 01 1B 21 30");
    // \x82 prints as é under the code page that 1B 74 13 selects, as in the "Café" row above.
    const std::string shop = "Caf\x82 du Nord";
    bytes.insert(bytes.end(), shop.begin(), shop.end());
    bytes.push_back(0x0A);
    // 64 x 24 dots of graphics, 8 bytes a row.
    const PrinterCommand graphics = Hex("1D 28 4C CA 00 30 70 30 01 01 31 40 00 18 00");
    bytes.insert(bytes.end(), graphics.begin(), graphics.end());
    std::uint32_t seed = 12345;
    for (int i = 0; i < 8 * 24; ++i) {
        // A fixed-seed linear congruential generator makes the image bytes the same on every run.
        // The high bits of the state supply the varied byte values.
        seed = seed * 1103515245 + 12345;
        // Every 16th image byte starts the pair 1D 56, the full-cut prefix. The expected lines
        // contain no cut there, so the decoder must skip graphics data by its declared length
        // rather than scanning it for commands.
        bytes.push_back(i % 16 == 0 ? 0x1D : i % 16 == 1 ? 0x56 : static_cast<std::uint8_t>(seed >> 16));
    }
    const PrinterCommand rest =
        Hex("1D 28 4C 02 00 30 32 1B 33 30 1B 44 08 10 00 1B 61 00 31 09 43 6F 66 66 65 65 09 33 2C 35 30 20 D5 0A "
            "1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 06 1D 28 6B 03 00 31 45 31 "
            "1D 28 6B 11 00 31 50 30 68 74 74 70 73 3A 2F 2F 73 68 6F 70 2F 31 "
            "1D 28 6B 03 00 31 51 30 1D 48 02 1D 6B 49 06 7B 42 31 32 33 34 1B 42 02 03 1D 56 42 03");
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// The 192 image bytes produce no line between "Graphics" and "Print the stored graphics". Any
// extra line would mean image data was read as commands.
const std::vector<std::string> kLibraryReceiptLines = {
    "Initialise",
    "Code page PC858 (Euro)",
    "Align centre",
    "Print mode: font A, double height, double width",
    "Text: \"Café du Nord\"",
    "Line feed",
    "Graphics: 64 x 24 dots stored (raster, colour 1)",
    "Print the stored graphics",
    "Line spacing: 48 dots",
    "Tab stops at columns 8, 16",
    "Align left",
    "Text: \"1\"",
    "Tab",
    "Text: \"Coffee\"",
    "Tab",
    "Text: \"3,50 €\"",
    "Line feed",
    "QR code model 2",
    "QR code module size 6 dots",
    "QR code error correction M (15 %)",
    "QR code data: \"https://shop/1\"",
    "Print QR code",
    "Barcode text below",
    "Barcode CODE128: \"{B1234\"",
    "Buzzer: 2 times, 150 ms each",
    "Feed 3 and partial cut",
};

TEST(CommandDecoder, LibraryReceiptShowsNoMadeUpLineHoweverItArrives) {
    const PrinterCommand bytes = LibraryReceipt();
    EXPECT_EQ(DecodeWhole(bytes), kLibraryReceiptLines);
    // This input is a few hundred bytes long, so the split check runs one decode per cut point,
    // plus the byte-at-a-time pass.
    ExpectSameLinesHoweverSplit(bytes, kLibraryReceiptLines, "library receipt");
}

TEST(CommandDecoder, ALargeImageIsPassedOverFromItsHead) {
    // 576 x 16000 dots of raster image data: more than is gathered whole.
    PrinterCommand bytes = Hex("1D 76 30 00 48 00 80 3E");
    // A row of 576 dots takes 72 bytes, so 16,000 rows take 72 * 16000 bytes. They are filled with
    // 0x0A so that any byte read as a command would show up as a line feed.
    bytes.resize(bytes.size() + 72 * 16000, 0x0A);
    // The trailing 0x41 after the image data must come out as text, which proves the decoder
    // resumes exactly where the image ends.
    bytes.push_back(0x41);
    EXPECT_EQ(DecodeWhole(bytes), (std::vector<std::string>{"Raster image: 576 x 16000 dots", "Text: \"A\""}));
    // Dropping 11 bytes removes the 'A' and the last 10 image bytes. That leaves 10 bytes missing,
    // which Finish reports.
    bytes.resize(bytes.size() - 11);
    EXPECT_EQ(DecodeWhole(bytes).back(), "Image data incomplete: 10 bytes missing");

    const PrinterCommand unknown = Hex("1D 38 4C 00 00 20 00 30 43");
    bytes = unknown;
    // 7 + 0x200000 = 2,097,159 bytes in all, which is the size the unknown-command line must
    // report after skipping the command whole.
    bytes.resize(7 + 0x200000, 0x0A);
    EXPECT_EQ(DecodeWhole(bytes), (std::vector<std::string>{"Unknown command 1D 38 4C (2097159 bytes)"}));
}

TEST(CommandDecoder, APauseShowsWhatWaitsButKeepsASplitCharacter) {
    Collected sink;
    // The second argument is the value the rows select as UTF-8 with 1B 74 FD. The C3 / A9 pair
    // fed across two calls below is expected to come out as é, which fits text being read as
    // UTF-8.
    CommandDecoder decoder(sink, 0xFD);
    decoder.Feed(Hex("41 42"));
    // Text is held after a feed, because more characters of the same run may follow.
    EXPECT_TRUE(sink.lines.empty());
    decoder.Pause();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Text: \"AB\""}));
    decoder.Feed(Hex("43 C3"));
    // Pause flushes "C" but keeps the lone C3 byte, because it begins a character whose second
    // byte has not arrived.
    decoder.Pause();
    decoder.Feed(Hex("A9 00"));
    // The é is completed by A9, and the 00 is reported as unknown. Counting A, B, C, C3 and A9,
    // the 00 is at offset 5.
    decoder.Pause();
    decoder.Feed(Hex("1D 28 6B"));
    // A Pause inside the unfinished 1D 28 6B adds no line. The partial command is held until its
    // bytes arrive, as the next feed shows.
    decoder.Pause();
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Text: \"AB\"", "Text: \"C\"", "Text: \"é\"",
                                                    "Unknown bytes at offset 5: 00"}));
    decoder.Feed(Hex("03 00 31 51 30"));
    EXPECT_EQ(sink.lines.back(), "Print QR code");
}

TEST(CommandDecoder, StatusRequestsCarryWhatIsAsked) {
    Collected sink;
    CommandDecoder decoder(sink);
    decoder.Feed(Hex("10 04 03 1D 72 31 10 04 07 01"));
    decoder.Finish();
    ASSERT_EQ(sink.commands.size(), 3u);
    ASSERT_TRUE(sink.commands[0].status);
    EXPECT_EQ(sink.commands[0].status->kind, StatusRequest::Kind::RealTime);
    // n is the byte after 10 04, stored as given.
    EXPECT_EQ(sink.commands[0].status->n, 3);
    ASSERT_TRUE(sink.commands[1].status);
    EXPECT_EQ(sink.commands[1].status->kind, StatusRequest::Kind::Transmit);
    EXPECT_EQ(sink.commands[1].status->n, 1);
    // 10 04 07 01 carries no status request, and the expected line shows it is skipped whole as a
    // four-byte unknown command.
    EXPECT_FALSE(sink.commands[2].status);
    EXPECT_EQ(sink.lines[2], "Unknown command 10 04 (4 bytes)");
}

}  // namespace
}  // namespace kelvad::sim
