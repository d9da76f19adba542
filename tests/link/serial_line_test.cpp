/*
 * Tests the two-way translation between SerialPortConfig and a termios record. ToTermios writes
 * the speed, data bits, parity, stop bits and flow control into a record, and FromTermios reads
 * them back or refuses. Every case starts from CookedTerminal, so any flag left over afterwards
 * shows whether the conversion touched more than the line settings.
 */
#include "link/serial_line.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelvad {
namespace {

// A record as a cooked terminal holds it, at 38400 both ways; HUPCL sits outside the line
// settings, so its survival shows ToTermios clears only the bits it owns.
termios CookedTerminal() {
    termios t{};
    t.c_iflag = ICRNL | IXON | BRKINT;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    t.c_cflag = CS8 | CREAD | HUPCL;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return t;
}

TEST(SerialLineSettings, DataBitsAndParityReachTheControlFlags) {
    struct Case {
        int dataBits;
        Parity parity;
        tcflag_t size;
        tcflag_t parityFlags;
    };
    const Case cases[] = {
        {5, Parity::None, CS5, 0}, {6, Parity::Odd, CS6, PARENB | PARODD}, {7, Parity::Even, CS7, PARENB},
        {8, Parity::None, CS8, 0}, {8, Parity::Odd, CS8, PARENB | PARODD}, {7, Parity::None, CS7, 0},
    };
    for (const auto& c : cases) {
        termios t = CookedTerminal();
        SerialPortConfig config{9600, c.dataBits, c.parity, StopBits::One, FlowControl::None};
        ASSERT_TRUE(ToTermios(config, t));
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << c.dataBits;
        // CMSPAR is in the mask, so a conversion that set mark or space parity would fail here
        // even when PARENB and PARODD match.
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parityFlags) << c.dataBits;
        EXPECT_NE(t.c_cflag & HUPCL, 0u) << "flags outside the line settings stay";
    }
}

// 10 speeds × 4 data-bit counts × 3 parities × 2 stop-bit settings × 3 flow controls gives 720
// configs, and each must read back equal to what was applied.
TEST(SerialLineSettings, EveryListedSettingReadsBackAsApplied) {
    for (std::uint32_t baud : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u, 230400u, 300u}) {
        for (int bits = 5; bits <= 8; ++bits) {
            for (auto parity : {Parity::None, Parity::Odd, Parity::Even}) {
                for (auto stop : {StopBits::One, StopBits::Two}) {
                    for (auto flow : {FlowControl::None, FlowControl::XonXoff, FlowControl::RtsCts}) {
                        const SerialPortConfig config{baud, bits, parity, stop, flow};
                        termios t = CookedTerminal();
                        ASSERT_TRUE(ToTermios(config, t));
                        auto read = FromTermios(t);
                        ASSERT_TRUE(read.ok());
                        ASSERT_EQ(read.value(), config) << baud << " " << bits;
                    }
                }
            }
        }
    }
}

TEST(SerialLineSettings, RefusesWhatTermiosCannotExpress) {
    termios t = CookedTerminal();
    const termios before = t;
    // A speed with no termios constant and data bits outside 5 to 8 are each refused, and the
    // memcmp after them requires that none of the three refusals wrote into the record.
    EXPECT_FALSE(ToTermios({12345, 8, Parity::None, StopBits::One, FlowControl::None}, t));
    EXPECT_FALSE(ToTermios({9600, 4, Parity::None, StopBits::One, FlowControl::None}, t));
    EXPECT_FALSE(ToTermios({9600, 9, Parity::None, StopBits::One, FlowControl::None}, t));
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << "a refused config leaves the settings alone";

    termios custom = CookedTerminal();
    constexpr tcflag_t kOtherSpeed = 0010000;  // the kernel's BOTHER: a speed given as a number
    // Swapping the CBAUD bits for that code leaves a speed FromTermios cannot name, so reading
    // fails with the set-com-fail notice.
    custom.c_cflag = (custom.c_cflag & ~CBAUD) | kOtherSpeed;
    auto customSpeed = FromTermios(custom);
    ASSERT_FALSE(customSpeed.ok());
    EXPECT_EQ(customSpeed.notice().messageId, "PO_GSTR_SET_COM_FAIL");

    termios mark = CookedTerminal();
    // PARENB with CMSPAR is mark or space parity, which none of the Parity values used here stands
    // for, so the read is refused.
    mark.c_cflag |= PARENB | CMSPAR;
    EXPECT_FALSE(FromTermios(mark).ok());
}

}  // namespace
}  // namespace kelvad
