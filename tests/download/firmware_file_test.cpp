/*
 * Checks firmware files and sends them to a printer. CheckFirmwareFile passes a file only if it
 * has at least 259 bytes and the 32-bit little-endian field at offset 4 equals its size. Otherwise
 * it gives a notice for the user, or only a reason when the file cannot be opened.
 * SendFirmwareFile takes the checked file and writes a six-byte head from FirmwareCommandHead and
 * then the file, over TCP or a serial port. What goes out must be the file exactly as it was
 * checked, even if it changes afterwards. Each test works in its own temporary directory, which is
 * removed afterwards.
 */
#include "download/firmware_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/file_descriptor.h"
#include "download/download_send.h"
#include "tests/download/bmp_fixture.h"
#include "tests/download/halting_printer.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/pty_pair.h"

namespace kelvad {
namespace {

class FirmwareFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name holds the process id and the test name, so parallel runs and separate tests
        // never share files.
        dir_ =
            std::filesystem::temp_directory_path() / ("kelvad-firmware-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A file of `size` bytes whose length field holds `field`.
    std::string Firmware(std::size_t size, std::uint32_t field, const char* name = "fw.bin") {
        // The bytes follow the pattern i*7+1, so a shifted or reordered byte shows up in the hex.
        // The length field is then written little-endian at bytes 4 to 7; for example, 300 becomes
        // 2C 01 00 00. The `4 + i < size` bound keeps a file shorter than 8 bytes from being
        // written past its end.
        PrinterCommand bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        for (std::size_t i = 0; i < 4 && 4 + i < size; ++i) bytes[4 + i] = static_cast<std::uint8_t>(field >> (8 * i));
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(test::WriteFile(path, bytes));
        return path;
    }

    // A network link to a printer on the loopback address at `port`, with a 200 ms receive
    // timeout.
    static LinkState EthernetTo(std::uint16_t port) {
        LinkState state;
        state.link = {LinkKind::Ethernet, kEthernetPortText};
        state.printerIpAddress = "127.0.0.1";
        state.tcp.port = port;
        state.tcp.receiveTimeoutMs = 200;
        return state;
    }

    std::filesystem::path dir_;
};

TEST_F(FirmwareFileTest, PassesOnlyWithAtLeast259BytesAndTheRightLengthField) {
    struct Case {
        const char* name;
        std::size_t size;
        std::uint32_t field;
        bool passes;
    };
    // Both edges are tested: 258 bytes fails and 259 passes. A length field off by one in either
    // direction also fails, and each failure must carry the PO_GSTR_INVALID_FIRMWARE notice.
    const Case cases[] = {
        {"258 bytes", 258, 258, false},
        {"259 bytes", 259, 259, true},
        {"length field one too many", 300, 301, false},
        {"length field one too few", 300, 299, false},
    };
    for (const auto& c : cases) {
        const FirmwareCheck check = CheckFirmwareFile(Firmware(c.size, c.field));
        EXPECT_EQ(check.file.has_value(), c.passes) << c.name;
        if (!c.passes) {
            ASSERT_TRUE(check.notice) << c.name;
            EXPECT_EQ(check.notice->messageId, "PO_GSTR_INVALID_FIRMWARE") << c.name;
        }
    }
}

// A missing file gives neither a file nor a notice. Its reason must still carry the system's error
// text.
TEST_F(FirmwareFileTest, AFileThatCannotBeOpenedFailsSilentlyWithAReason) {
    const FirmwareCheck check = CheckFirmwareFile((dir_ / "missing.bin").string());
    EXPECT_FALSE(check.file);
    EXPECT_FALSE(check.notice);
    EXPECT_NE(check.reason.find("No such file"), std::string::npos) << check.reason;
}

// A directory, a device or a FIFO without a writer has no length to check:
// refused at once, never read (a FIFO's open must not wait for a writer).
TEST_F(FirmwareFileTest, WhatIsNotARegularFileIsInvalidFirmware) {
    // The FIFO has no writer, so it is refused at once; the other two cases are the test directory
    // itself and /dev/zero.
    const std::string fifo = (dir_ / "fifo.bin").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir_.string(), std::string("/dev/zero"), fifo}) {
        const FirmwareCheck check = CheckFirmwareFile(path);
        EXPECT_FALSE(check.file) << path;
        ASSERT_TRUE(check.notice) << path;
        EXPECT_EQ(check.notice->Text(), "Invalid Firmware") << path;
        EXPECT_NE(check.notice->detail.find("not a regular file"), std::string::npos) << check.notice->detail;
    }
}

// What reaches the printer is 1F 75, the length most significant byte first,
// then the file: checked against the literal bytes on two links.
TEST_F(FirmwareFileTest, TheWireCarries1F75TheLengthMostSignificantFirstThenTheFile) {
    const std::string path = Firmware(300, 300);
    const std::string fileHex = ToHex(*test::ReadFile(path));
    // The first eight bytes are the pattern 01 08 0F 16, then the length field 300 as 2C 01 00 00.
    ASSERT_EQ(fileHex.substr(0, 24), "01 08 0F 16 2C 01 00 00 ");
    // On the wire the head is 1F 75 followed by 300 written most significant byte first (00 00 01
    // 2C). The file follows unchanged, so its own little-endian field still appears after the
    // head.
    const std::string expected = "1F 75 00 00 01 2C " + fileHex;
    // A distinct value, 0x01020304, shows the byte order of the head apart from any file.
    EXPECT_EQ(ToHex(FirmwareCommandHead(0x01020304)), "1F 75 01 02 03 04");

    {
        SCOPED_TRACE("TCP");
        test::LoopbackPrinter printer;
        const FirmwareCheck check = CheckFirmwareFile(path);
        ASSERT_TRUE(check.file);
        const Outcome outcome = SendFirmwareFile(EthernetTo(printer.Port()), *check.file);
        EXPECT_TRUE(outcome.ok());
        EXPECT_EQ(ToHex(printer.WaitForBytes()), expected);
        // The whole command must arrive over one connection.
        EXPECT_EQ(printer.ConnectionCount(), 1u);
    }
    {
        SCOPED_TRACE("serial port");
        test::PtyPair pty;
        ASSERT_TRUE(pty.ok());
        LinkState state;
        // A pseudo-terminal stands in for the serial port at 115200. Collecting starts before the
        // send so no early byte is lost.
        state.link = {LinkKind::Com, pty.path()};
        state.serialPortConfig = SerialPortConfig{115200};
        const FirmwareCheck check = CheckFirmwareFile(path);
        ASSERT_TRUE(check.file);
        pty.StartCollecting();
        const Outcome outcome = SendFirmwareFile(state, *check.file);
        EXPECT_TRUE(outcome.ok());
        EXPECT_EQ(ToHex(pty.Collected()), expected);
    }
}

// The check takes a private copy: a file cut short or grown after it changes
// nothing that goes out.
TEST_F(FirmwareFileTest, AFileChangedAfterTheCheckIsSentAsChecked) {
    // The file is checked at 350 bytes, then cut to 300 or grown to 400.
    for (std::size_t newSize : {300u, 400u}) {  // shrinks, grows
        test::LoopbackPrinter printer;
        const std::string path = Firmware(350, 350);
        const PrinterCommand checked = *test::ReadFile(path);
        const FirmwareCheck check = CheckFirmwareFile(path);
        ASSERT_TRUE(check.file);
        std::filesystem::resize_file(path, newSize);
        const Outcome outcome = SendFirmwareFile(EthernetTo(printer.Port()), *check.file);
        EXPECT_TRUE(outcome.ok()) << newSize;
        const PrinterCommand received = printer.WaitForBytes();
        // Exactly the 350 checked bytes must follow the six-byte head.
        ASSERT_EQ(received.size(), checked.size() + 6) << newSize;
        EXPECT_TRUE(std::equal(checked.begin(), checked.end(), received.begin() + 6)) << newSize;
    }
}

// The send reads the file the check opened: another file put in its place, or
// its name removed, after the check changes nothing that goes out.
TEST_F(FirmwareFileTest, TheFileSentIsTheFileChecked) {
    for (const bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        test::LoopbackPrinter printer;
        const std::string path = Firmware(300, 300);
        const auto checked = test::ReadFile(path);
        const FirmwareCheck check = CheckFirmwareFile(path);
        ASSERT_TRUE(check.file);
        if (replace) {
            // Another 500-byte file is renamed over the checked path; in the second pass the path
            // is removed instead.
            std::filesystem::rename(Firmware(500, 500, "other.bin"), path);
        } else {
            std::filesystem::remove(path);
        }
        const Outcome outcome = SendFirmwareFile(EthernetTo(printer.Port()), *check.file);
        EXPECT_TRUE(outcome.ok());
        // The printer must still get the 300-byte file's head and bytes.
        EXPECT_EQ(ToHex(printer.WaitForBytes()), "1F 75 00 00 01 2C " + ToHex(*checked));
    }
}

TEST_F(FirmwareFileTest, ALargeFileGoesOutAsOneCommandOverOneConnection) {
    test::LoopbackPrinter printer;
    // 3 MiB + 5 is 3145733, which is 0x300005, so the head reads 00 30 00 05.
    const std::uint32_t size = 3 * 1024 * 1024 + 5;
    const std::string path = Firmware(size, size);
    const FirmwareCheck check = CheckFirmwareFile(path);
    ASSERT_TRUE(check.file);
    const Outcome outcome = SendFirmwareFile(EthernetTo(printer.Port()), *check.file);
    EXPECT_TRUE(outcome.ok());
    // WaitForConnections waits for one connection. The size check then shows no second one was
    // opened, and that the head plus all the bytes arrived on the first.
    const auto connections = printer.WaitForConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    ASSERT_EQ(connections[0].size(), size + 6u);
    EXPECT_EQ(ToHex(ByteView(connections[0]).first(6)), "1F 75 00 30 00 05");
    EXPECT_TRUE(ByteView(connections[0]).subspan(6).size() == size &&
                std::ranges::equal(ByteView(connections[0]).subspan(6), *test::ReadFile(path)));
}

TEST_F(FirmwareFileTest, APrinterThatResetsHalfwayGivesTheLinksFailure) {
    // The printer resets after 1 MiB of a 16 MiB file. The send must fail with an Error caption
    // and a non-empty detail.
    test::HaltingPrinter printer(1024 * 1024, test::HaltingPrinter::Halt::Reset);
    const std::uint32_t size = 16 * 1024 * 1024;
    const FirmwareCheck check = CheckFirmwareFile(Firmware(size, size));
    ASSERT_TRUE(check.file);
    const Outcome outcome = SendFirmwareFile(EthernetTo(printer.Port()), *check.file);
    EXPECT_EQ(printer.Taken(), 1024u * 1024u);
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->caption, Caption::Error);
    EXPECT_FALSE(outcome.notice()->detail.empty());
}

}  // namespace
}  // namespace kelvad
