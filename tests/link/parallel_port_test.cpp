#include "link/parallel_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "link/machine_settings.h"
#include "tests/support/pipe_device.h"
#include "tests/support/temp_machine_settings.h"

namespace kelvad {
namespace {

using namespace std::chrono_literals;
using test::TempMachineSettings;

TEST(ParallelPort, DeliversEveryByteAndConfirmsWhenAsked) {
    TempMachineSettings settings;
    const PrinterCommand small{0x1F, 0x73, 0x0A, 0x0D, 0x00, 0xFF};
    PrinterCommand image(1 << 20);
    // A 1 MiB pattern that shifts every 512 bytes (i >> 9), so a dropped, repeated or reordered
    // chunk changes the bytes received.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));

    for (bool notify : {true, false}) {
        for (const PrinterCommand* command : std::initializer_list<const PrinterCommand*>{&small, &image}) {
            SCOPED_TRACE(command->size());
            test::PipeDevice printer(settings.folder(), "lp0");
            ASSERT_TRUE(printer.ok());
            printer.StartReading();
            // The port name carries a trailing colon here, while the time-out test passes the bare
            // path, so both forms are exercised.
            Outcome outcome = WriteParallelPort(printer.path() + ":", *command, notify);
            EXPECT_TRUE(outcome.ok()) << (outcome.notice() ? outcome.notice()->detail : "");
            if (notify) {
                ASSERT_TRUE(outcome.notice());
                EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_SET_SUCCESS");
                EXPECT_EQ(outcome.notice()->caption, Caption::Success);
            } else {
                // Without notify, a successful write carries no notice at all.
                EXPECT_FALSE(outcome.notice());
            }
            // Every byte must arrive in order; the device is then unlinked so the next iteration
            // can create the same "lp0" name.
            EXPECT_TRUE(printer.Received() == *command);
            ::unlink(printer.path().c_str());
        }
    }
}

TEST(ParallelPort, APortThatDoesNotOpenIsReported) {
    Outcome outcome = WriteParallelPort("/dev/kelvad-no-such-lp:", PrinterCommand{0x1F}, true);
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_OPEN_LPT_FAIL");
    EXPECT_EQ(outcome.notice()->caption, Caption::Error);
    // The detail carries the system's error text for the failed open.
    EXPECT_NE(outcome.notice()->detail.find("No such file"), std::string::npos);
}

TEST(ParallelPort, APrinterThatStopsTakingDataFailsAfterTheStoredTimeOut) {
    TempMachineSettings settings;
    // A stored time-out of 1 s; FillUp leaves the device taking no more data, so the 100-byte
    // write can only time out.
    settings.Write("TransmissionRetryTimeout=1\n");
    test::PipeDevice printer(settings.folder(), "lp0");
    ASSERT_TRUE(printer.ok());
    printer.FillUp();

    const auto start = std::chrono::steady_clock::now();
    Outcome outcome = WriteParallelPort(printer.path(), PrinterCommand(100, 0x41), true);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_SET_FAIL");
    EXPECT_EQ(outcome.notice()->detail, "timed out");
    // At least 900 ms allows for clock slack; under 5 s shows the stored value was used and not
    // the 90 s default.
    EXPECT_GE(waited, 900ms) << "the stored time-out, not an earlier give-up";
    EXPECT_LT(waited, 5s) << "the stored time-out, not the default";
}

TEST(ParallelPort, WriteTimeOutFromTheStoredText) {
    struct Case {
        const char* text;
        std::chrono::seconds timeout;
    };
    // Empty text, text without digits, and zero all fall back to the default. Leading digits are
    // read as LeadingDecimal reads them ("0030 s" gives 30 s), and any larger number is capped at
    // 999999 s.
    const Case cases[] = {
        {"", kDefaultParallelWriteTimeout},
        {"abc", kDefaultParallelWriteTimeout},
        {"0", kDefaultParallelWriteTimeout},
        {"25", 25s},
        {"0030 s", 30s},
        {"999999", 999999s},
        {"99999999999999999999", 999999s},
    };
    for (const auto& c : cases) EXPECT_EQ(ParallelWriteTimeout(c.text), c.timeout) << c.text;
    EXPECT_EQ(kDefaultParallelWriteTimeout, 90s);
}

}  // namespace
}  // namespace kelvad
