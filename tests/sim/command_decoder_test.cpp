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

struct Collected : DecoderSink {
    std::vector<std::string> lines;
    std::vector<DecodedCommand> commands;
    PrinterCommand firmware;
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

PrinterCommand Hex(const std::string& text) {
    PrinterCommand bytes;
    EXPECT_TRUE(ParseHex(text, bytes)) << text;
    return bytes;
}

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
    {"1B 40 1B 61 01 1B 45 01 1D 21 11 43 61 66 C3 A9 0A 1B 45 00 1B 64 03 1D 56 42 05",
     {"Initialise", "Align centre", "Bold on", "Character size: 2 x wide, 2 x high", "Text: \"Café\"", "Line feed",
      "Bold off", "Feed 3 lines", "Feed 5 and partial cut"}},
    {"1D 76 30 00 02 00 03 00 FF FF FF FF FF FF 0A", {"Raster image: 16 x 3 dots", "Line feed"}},
    {"1C 70 01 00", {"Print NV image 1 (mode 0)"}},
    // Noise between commands: reported with its offset, reading goes on.
    {"00 FE 12 54 1F 99 0A",
     {"Unknown bytes at offset 0: 00 FE", "Self test", "Unknown bytes at offset 4: 1F 99", "Line feed"}},
    // A wrong guard is not a stored setting.
    {"1F 1B 1F 80 5A A5 3D 44", {"Black mark setting refused, wrong guard: 1F 1B 1F 80 5A A5 3D 44"}},
    {"1F 1B 1F 96 53 50 5A A5 02 03 77 0A", {"Print speed refused, wrong guard: 1F 1B 1F 96 53 50 5A A5 02 03 77 0A"}},
    // Cut off at the end of the stream.
    {"1B 40 1F 73 02 00", {"Initialise", "Incomplete command at offset 2: 1F 73 02 00"}},
};

TEST(CommandDecoder, EachRowReadsAsItsLines) {
    for (const Row& row : kRows) {
        EXPECT_EQ(DecodeWhole(Hex(row.hex)), row.lines) << row.hex;
    }
}

TEST(CommandDecoder, BytesSplitAnywhereReadTheSame) {
    for (const Row& row : kRows) {
        const PrinterCommand bytes = Hex(row.hex);
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            Collected sink;
            CommandDecoder decoder(sink);
            decoder.Feed(ByteView(bytes).first(cut));
            decoder.Feed(ByteView(bytes).subspan(cut));
            decoder.Finish();
            EXPECT_EQ(sink.lines, row.lines) << row.hex << " cut at " << cut;
        }
        // One byte at a time.
        Collected sink;
        CommandDecoder decoder(sink);
        for (std::uint8_t byte : bytes) decoder.Feed(ByteView(&byte, 1));
        decoder.Finish();
        EXPECT_EQ(sink.lines, row.lines) << row.hex << " byte by byte";
    }
}

TEST(CommandDecoder, SettingsCarryTheStoredValues) {
    Collected sink;
    CommandDecoder decoder(sink);
    decoder.Feed(Hex("1F 69 0A 00 00 05 1F 6D 00 1A FF 01 02 03"));
    decoder.Finish();
    ASSERT_EQ(sink.commands.size(), 2u);
    EXPECT_EQ(sink.commands[0].settings, (std::vector<SettingChange>{{"ip", "10.0.0.5"}}));
    EXPECT_EQ(sink.commands[1].settings, (std::vector<SettingChange>{{"mac", "00:1A:FF:01:02:03"}}));
    EXPECT_EQ(sink.commands[1].offset, 6u);
}

TEST(CommandDecoder, FirmwareIsPassedOnAndItsLengthsReported) {
    Collected sink;
    CommandDecoder decoder(sink);
    decoder.Feed(Hex("1F 75 00 00 00 05 01 02"));
    decoder.Feed(Hex("03 04 05 12 54"));
    decoder.Finish();
    EXPECT_EQ(sink.firmware, Hex("01 02 03 04 05"));
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"Firmware download: 5 bytes declared",
                                                    "Firmware image: 5 bytes declared, 5 received", "Self test"}));
    EXPECT_EQ(sink.firmwareEnds, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{5, 5}}));

    Collected cut;
    CommandDecoder early(cut);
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
    decoder.Feed(PrinterCommand(255 * 129 * 8, 0xFF));
    decoder.Feed(Hex("01 00 01 00 80 40 20 10 08 04 02 01 0A"));
    decoder.Finish();
    ASSERT_EQ(sink.logos.size(), 1u);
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
    const PrinterCommand chunk(1 << 20, 0x55);
    const std::size_t before = ::mallinfo2().uordblks;
    for (int i = 0; i < 50; ++i) flooded.Feed(chunk);
    const std::size_t grown = ::mallinfo2().uordblks - std::min(before, ::mallinfo2().uordblks);
    EXPECT_LT(grown, 8u << 20);
    flooded.Finish();
    EXPECT_TRUE(huge.logos.empty());
    EXPECT_EQ(huge.lines.back(), "Logo 1 of 1 incomplete: 52428804 of 34358689804 bytes received");
}

}  // namespace
}  // namespace kelvad::sim
