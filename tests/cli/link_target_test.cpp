/*
 * Checks ParseLinkTarget, which turns the text of a --link option into a LinkTarget. The result is
 * either a printer sink with a link kind, a name and settings for that kind, or a file sink with a
 * path. Each case parses one string and checks fields of the result, and every failed parse
 * carries a notice whose text starts with "--link ". Together the tests fix the scheme prefixes,
 * the TCP address and port rules with 9100 as the port when none is given, and the serial line
 * settings read from a query after the device path.
 */
#include "cli/link_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_args.h"

namespace kelvad::cli {
namespace {

// Each scheme maps to one LinkKind. For every kind but tcp, the link name is the text after the
// scheme's colon; tcp always gets the fixed name "Ethernet".
TEST(LinkTarget, EachKindOfLink) {
    struct Case {
        const char* text;
        LinkKind kind;
        const char* name;
    };
    const Case cases[] = {
        {"tcp://192.168.1.50", LinkKind::Ethernet, "Ethernet"},
        {"serial:/dev/ttyUSB0", LinkKind::Com, "/dev/ttyUSB0"},
        {"lp:/dev/lp0", LinkKind::Lpt, "/dev/lp0"},
        {"usb:/dev/usb/lp1", LinkKind::Usb, "/dev/usb/lp1"},
        {"cups:Receipt Printer", LinkKind::PrintQueue, "Receipt Printer"},
    };
    // Every listed case names its device, so none of them may set findUsb.
    for (const auto& c : cases) {
        auto target = ParseLinkTarget(c.text);
        ASSERT_TRUE(target.ok()) << c.text << ": " << target.notice().Text();
        EXPECT_EQ(target->sink, LinkTarget::Sink::Printer) << c.text;
        EXPECT_EQ(target->state.link.kind, c.kind) << c.text;
        EXPECT_EQ(target->state.link.name, c.name) << c.text;
        EXPECT_FALSE(target->findUsb) << c.text;
    }
    // A bare "usb" with no device text is still accepted, but it sets findUsb instead of giving a
    // name.
    auto usb = ParseLinkTarget("usb");
    ASSERT_TRUE(usb.ok());
    EXPECT_EQ(usb->state.link.kind, LinkKind::Usb);
    EXPECT_TRUE(usb->findUsb);
    // The file scheme switches the sink to File and keeps the path exactly as written, relative
    // paths included.
    auto file = ParseLinkTarget("file:out/x.bin");
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->sink, LinkTarget::Sink::File);
    EXPECT_EQ(file->filePath, "out/x.bin");
}

// With no port, tcp gets 9100. With ":9101" the port is split off, so printerIpAddress holds only
// the dotted quad.
TEST(LinkTarget, TcpAddressAndPort) {
    auto plain = ParseLinkTarget("tcp://192.168.1.50");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->state.printerIpAddress, "192.168.1.50");
    EXPECT_EQ(plain->state.tcp.port, 9100);
    auto withPort = ParseLinkTarget("tcp://10.0.0.7:9101");
    ASSERT_TRUE(withPort.ok());
    EXPECT_EQ(withPort->state.printerIpAddress, "10.0.0.7");
    EXPECT_EQ(withPort->state.tcp.port, 9101);
    // The 15000 ms receive timeout is checked here on the form that has a port.
    EXPECT_EQ(withPort->state.tcp.receiveTimeoutMs, 15000);
}

// Query keys after "?" override single settings, and any key left out keeps its default of 9600
// baud, 8 data bits, no parity, one stop bit and no flow control. The third case shows this with
// only parity and flow given.
TEST(LinkTarget, SerialLineSettingsWithTheirDefaults) {
    auto plain = ParseLinkTarget("serial:/dev/ttyUSB0");
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(plain->state.serialPortConfig.has_value()) << "a serial link is always configured";
    EXPECT_EQ(*plain->state.serialPortConfig,
              (SerialPortConfig{9600, 8, Parity::None, StopBits::One, FlowControl::None}));

    // Values are matched without regard to case: "EVEN" here and "odd" below both parse.
    auto full = ParseLinkTarget("serial:/dev/ttyS1?baud=115200&data=7&parity=EVEN&stop=2&flow=rtscts");
    ASSERT_TRUE(full.ok()) << full.notice().Text();
    EXPECT_EQ(full->state.link.name, "/dev/ttyS1");
    EXPECT_EQ(*full->state.serialPortConfig,
              (SerialPortConfig{115200, 7, Parity::Even, StopBits::Two, FlowControl::RtsCts}));

    auto some = ParseLinkTarget("serial:/dev/ttyACM0?parity=odd&flow=xonxoff");
    ASSERT_TRUE(some.ok());
    EXPECT_EQ(*some->state.serialPortConfig,
              (SerialPortConfig{9600, 8, Parity::Odd, StopBits::One, FlowControl::XonXoff}));
}

// Each string must fail. The list covers empty text, a tcp host given by name, an out-of-range or
// short quad, the all-zero address, ports 0 and 65536, an empty or non-numeric port, and an
// unknown or valueless serial key. It also covers bad serial values, a scheme with nothing after
// it, and text with no scheme at all.
TEST(LinkTarget, RefusesWhatNamesNoLink) {
    for (const char* text : {"",
                             "tcp://",
                             "tcp://printer.local",
                             "tcp://300.1.1.1",
                             "tcp://1.2.3",
                             "tcp://0.0.0.0",
                             "tcp://1.2.3.4:0",
                             "tcp://1.2.3.4:65536",
                             "tcp://1.2.3.4:",
                             "tcp://1.2.3.4:91x",
                             "serial:",
                             "serial:/dev/ttyS0?baud=fast",
                             "serial:/dev/ttyS0?data=9",
                             "serial:/dev/ttyS0?parity=mark",
                             "serial:/dev/ttyS0?stop=1.5",
                             "serial:/dev/ttyS0?flow=dtr",
                             "serial:/dev/ttyS0?speed=9600",
                             "serial:/dev/ttyS0?baud",
                             "lp:",
                             "cups:",
                             "usb:",
                             "file:",
                             "192.168.1.50",
                             "com1"}) {
        auto target = ParseLinkTarget(text);
        EXPECT_FALSE(target.ok()) << text;
        if (!target.ok()) {
            // rfind with position 0 tests that the notice text begins with "--link ", so each
            // refusal names the option it came from.
            EXPECT_EQ(target.notice().Text().rfind("--link ", 0), 0u) << target.notice().Text();
        }
    }
}

}  // namespace
}  // namespace kelvad::cli
