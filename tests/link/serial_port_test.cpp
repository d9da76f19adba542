/*
 * Tests WriteSerialPort against a pseudo-terminal from PtyPair. The call opens the port path,
 * which may end in ':', applies the SerialPortConfig, writes the command, and returns an Outcome
 * whose notice carries a message id, a caption and a detail. The tests check the raw line settings
 * that reach the terminal and that the bytes arrive unchanged. They also check that a success
 * notice appears only when notify is set, that failures come in the open-then-configure order, and
 * that every path closes the descriptor and drops the exclusive hold. Time-outs, both on a stalled
 * port and as computed by SerialWriteTimeout, are covered too.
 */
#include "link/serial_port.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include "link/serial_line.h"
#include "tests/support/pty_pair.h"

namespace kelvad {
namespace {

using namespace std::chrono_literals;
using test::PtyPair;

// Bytes that a terminal in its default mode would change or act upon.
const PrinterCommand kCommand{0x1F, 0x73, 0x0A, 0x0D, 0x11, 0x13, 0x03, 0x04, 0x00, 0xFF};

// Counts the entries of /proc/self/fd, which include "." and ".." and the directory's own
// descriptor; those stay constant between two calls, so only the difference between counts is
// used. It returns 0 if the directory cannot be opened.
int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) ++count;
        ::closedir(dir);
    }
    return count;
}

// TIOCGEXCL reports whether the terminal is in exclusive mode; if the ioctl fails, held stays 0
// and the port reads as not held.
bool HeldExclusively(int fd) {
    int held = 0;
    ::ioctl(fd, TIOCGEXCL, &held);
    return held != 0;
}

// Gives assertion messages something to print when the outcome has no notice.
std::string MessageId(const Outcome& outcome) {
    return outcome.notice() ? outcome.notice()->messageId : "(none)";
}

TEST(SerialPort, AppliesTheLineSettingsAndDeliversTheBytesUnchanged) {
    struct Case {
        SerialPortConfig config;
        speed_t speed;
        bool colon;  // the port-list text may end in ':'
    };
    // The ':' cases show a port-list text with a trailing colon still opens the same pty.
    const Case cases[] = {
        {{9600, 8, Parity::None, StopBits::One, FlowControl::None}, B9600, false},
        {{19200, 7, Parity::Even, StopBits::Two, FlowControl::XonXoff}, B19200, true},
        {{115200, 8, Parity::Odd, StopBits::One, FlowControl::RtsCts}, B115200, false},
        {{1200, 5, Parity::Odd, StopBits::Two, FlowControl::None}, B1200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config.baudRate);
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        Outcome outcome = WriteSerialPort(pty.path() + (c.colon ? ":" : ""), c.config, kCommand, true);
        ASSERT_TRUE(outcome.ok()) << MessageId(outcome);
        ASSERT_TRUE(outcome.notice());
        EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_SET_SUCCESS");
        EXPECT_EQ(outcome.notice()->caption, Caption::Success);
        // Reading back exactly kCommand shows that neither the input nor the output side
        // translated or acted on any byte.
        EXPECT_EQ(pty.Read(kCommand.size()), kCommand);

        // A pty keeps speed, stop bits, flow control and the parity sense; it
        // forces 8 data bits and no parity (those are checked on the termios
        // record in serial_line_test).
        const termios applied = pty.Settings();
        // cfgetospeed returns the termios constant, so it is compared with the speed_t listed for
        // the case, not with the numeric baud rate.
        EXPECT_EQ(cfgetospeed(&applied), c.speed);
        EXPECT_EQ((applied.c_cflag & CSTOPB) != 0, c.config.stopBits == StopBits::Two);
        EXPECT_EQ((applied.c_cflag & PARODD) != 0, c.config.parity == Parity::Odd);
        EXPECT_EQ((applied.c_cflag & CRTSCTS) != 0, c.config.flowControl == FlowControl::RtsCts);
        // IXON and IXOFF must both be set for XonXoff and both clear otherwise.
        EXPECT_EQ((applied.c_iflag & IXON) != 0, c.config.flowControl == FlowControl::XonXoff);
        EXPECT_EQ((applied.c_iflag & IXOFF) != 0, c.config.flowControl == FlowControl::XonXoff);
        EXPECT_EQ(applied.c_oflag & OPOST, 0u) << "output must not be post-processed";
        EXPECT_EQ(applied.c_lflag & (ICANON | ECHO | ISIG), 0u);
        // CLOCAL makes the line ignore modem status lines, so the send does not wait on them.
        EXPECT_NE(applied.c_cflag & CLOCAL, 0u);
        // The slave descriptor refers to the same terminal the port was opened on, so its
        // exclusive state is the port's.
        EXPECT_FALSE(HeldExclusively(pty.slave())) << "the exclusive hold must end with the send";
    }
}

TEST(SerialPort, WithoutNotifyASuccessShowsNothing) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // With notify false a success carries no notice at all, while the bytes are still delivered.
    Outcome outcome = WriteSerialPort(pty.path(), SerialPortConfig{}, kCommand, false);
    EXPECT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.notice());
    EXPECT_EQ(pty.Read(kCommand.size()), kCommand);
}

TEST(SerialPort, FailuresAreReportedInOrderAndCloseThePort) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    struct Case {
        const char* name;
        std::string port;
        std::optional<SerialPortConfig> config;
        const char* messageId;
        const char* detailPart;
    };
    // Open errors come first: the missing path fails at open even without a config. /dev/null
    // opens but is no terminal. Only a real terminal reaches the config checks: no config at all,
    // then values ToTermios refuses. An empty detailPart matches any detail, because find("")
    // returns 0.
    const Case cases[] = {
        {"missing port", "/dev/kelvad-no-such-port", SerialPortConfig{}, "PO_GSTR_OPEN_COM_FAIL", "No such file"},
        {"missing port, no config", "/dev/kelvad-no-such-port:", std::nullopt, "PO_GSTR_OPEN_COM_FAIL", "No such file"},
        {"not a terminal", "/dev/null", SerialPortConfig{}, "PO_GSTR_OPEN_COM_FAIL", "not a serial port"},
        {"no config", pty.path(), std::nullopt, "PO_GSTR_SET_COM_NEED_CONFIG", ""},
        {"speed without a termios constant", pty.path(),
         SerialPortConfig{12345, 8, Parity::None, StopBits::One, FlowControl::None}, "PO_GSTR_SET_COM_FAIL", "12345"},
        {"data bits out of range", pty.path(),
         SerialPortConfig{9600, 9, Parity::None, StopBits::One, FlowControl::None}, "PO_GSTR_SET_COM_FAIL", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted per case, so a leaked descriptor shows in the case that leaked it.
        const int before = OpenDescriptors();
        Outcome outcome = WriteSerialPort(c.port, c.config, kCommand, true);
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.notice());
        EXPECT_EQ(outcome.notice()->messageId, c.messageId);
        EXPECT_EQ(outcome.notice()->caption, Caption::Error);
        EXPECT_NE(outcome.notice()->detail.find(c.detailPart), std::string::npos) << outcome.notice()->detail;
        EXPECT_EQ(OpenDescriptors(), before) << "the port must be closed again";
        EXPECT_FALSE(HeldExclusively(pty.slave()));
    }
    // After every failing case nothing may have reached the pty; the read waits 50 ms for a byte.
    EXPECT_TRUE(pty.Read(1, 50ms).empty()) << "nothing may reach the printer";
}

TEST(SerialPort, APortHeldExclusivelyByAnotherProgramDoesNotOpen) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // The test itself puts the slave in exclusive mode, standing for another program, so
    // WriteSerialPort's own open is refused.
    ASSERT_EQ(::ioctl(pty.slave(), TIOCEXCL), 0);
    Outcome outcome = WriteSerialPort(pty.path(), SerialPortConfig{}, kCommand, true);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(MessageId(outcome), "PO_GSTR_OPEN_COM_FAIL");
    ASSERT_TRUE(outcome.notice());
    EXPECT_NE(outcome.notice()->detail.find("another program"), std::string::npos) << outcome.notice()->detail;
    EXPECT_TRUE(HeldExclusively(pty.slave())) << "the other program's hold must stay";
    // The test drops its own hold at the end, since WriteSerialPort must leave it alone.
    EXPECT_TRUE(pty.Read(1, 50ms).empty());
    ::ioctl(pty.slave(), TIOCNXCL);
}

// What a program about to end at once (a second Ctrl-C) relies on.
TEST(SerialPort, APortHeldOpenCanBeReleasedFromASignalHandler) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // SerialLine::Open keeps the port in exclusive mode while the line is open.
    // ReleaseHeldSerialPortsNow clears that while the line is still open, and a second call after
    // Close finds nothing to release.
    auto line = SerialLine::Open(pty.path());
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(HeldExclusively(pty.slave()));
    ReleaseHeldSerialPortsNow();
    EXPECT_FALSE(HeldExclusively(pty.slave()));
    line.value().Close();
    ReleaseHeldSerialPortsNow();  // nothing held any more: nothing to do
    EXPECT_FALSE(HeldExclusively(pty.slave()));
}

TEST(SerialPort, ALargeCommandArrivesWhole) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // A 1 MiB image whose bytes vary with position, so loss, repetition or reordering changes the
    // comparison; StartCollecting reads in the background so the pty keeps taking bytes.
    PrinterCommand image(1 << 20);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    pty.StartCollecting();
    // Only the baud rate is given; the other fields keep their defaults.
    Outcome outcome = WriteSerialPort(pty.path(), SerialPortConfig{115200}, image, true);
    EXPECT_TRUE(outcome.ok()) << (outcome.notice() ? outcome.notice()->detail : "");
    auto arrived = pty.Collected();
    ASSERT_EQ(arrived.size(), image.size());
    EXPECT_TRUE(arrived == image);
}

TEST(SerialPort, APortThatStopsTakingBytesFailsWithATimeOut) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // FillUp leaves the pty unable to take more bytes, and the 50 ms time-out passed last is what
    // ends the write, with the set-fail notice and "timed out" as detail.
    pty.FillUp();
    const PrinterCommand command(4096, 0x55);
    Outcome outcome = WriteSerialPort(pty.path(), SerialPortConfig{230400}, command, true, 50ms);
    EXPECT_FALSE(outcome.ok()) << "a short write is never a success";
    EXPECT_EQ(MessageId(outcome), "PO_GSTR_SET_FAIL");
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->detail, "timed out");
    EXPECT_FALSE(HeldExclusively(pty.slave()));
}

TEST(SerialPort, WriteTimeOutCoversTheLineTimeOfEveryBit) {
    struct Case {
        SerialPortConfig config;
        std::size_t bytes;
        std::chrono::milliseconds expected;
    };
    // Bits per byte are start + data + parity + stop. At 9600 8N1 that is 10, so 960 bytes take
    // 9600 bits, or 1000 ms. 7E2 is 11 bits, so 1100 ms. At 1200 5N1 one byte is 7 bits, 5.83 ms,
    // rounded up to 6. Zero bytes need 0 ms.
    const Case cases[] = {
        {{9600, 8, Parity::None, StopBits::One, FlowControl::None}, 960, 1000ms},  // 10 bits a byte
        {{9600, 7, Parity::Even, StopBits::Two, FlowControl::None}, 960, 1100ms},  // 1+7+1+2
        {{1200, 5, Parity::None, StopBits::One, FlowControl::None}, 1, 6ms},       // 7 bits, rounded up
        {{115200, 8, Parity::None, StopBits::One, FlowControl::None}, 0, 0ms},
    };
    for (const auto& c : cases) {
        // A margin of 0 ms leaves the bare line time; without the argument kSerialWriteMargin is
        // added on top.
        EXPECT_EQ(SerialWriteTimeout(c.config, c.bytes, 0ms), c.expected) << c.config.baudRate;
        EXPECT_EQ(SerialWriteTimeout(c.config, c.bytes), c.expected + kSerialWriteMargin);
    }
}

}  // namespace
}  // namespace kelvad
