// A scheduler that answers a byte at a time must not hold a send or the queue
// list past their deadlines, however often its bytes come.

#include <gtest/gtest.h>

#include <chrono>

#include "devices/device_enumeration.h"
#include "link/print_queue.h"
#include "tests/support/dripping_scheduler.h"
#include "tests/support/private_cupsd.h"

namespace kelvad {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A drip that would go on for 40 s and more, every byte well inside the
// slice after which a silent wait gives up.
constexpr auto kDripInterval = 200ms;
constexpr CupsTimeouts kOneSecond{500, 1000};

TEST(CupsDeadline, ASendGivesUpOnADrippingSchedulerAndSaysSo) {
    test::DrippingScheduler drip(kDripInterval);
    ASSERT_NE(drip.address(), "");
    test::CupsServerVariable variable(drip.address());
    const auto start = Clock::now();
    const Outcome outcome = WritePrintQueue("kelvad_raw", PrinterCommand{0x1B, 0x40}, true, kOneSecond);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 5s);
    EXPECT_FALSE(outcome.ok);
    ASSERT_TRUE(outcome.notice);
    EXPECT_EQ(outcome.notice->Text(), "Open printer fail");
    EXPECT_EQ(outcome.notice->detail, "the CUPS scheduler did not answer within 1 s");
}

TEST(CupsDeadline, TheQueueListGivesUpOnADrippingScheduler) {
    for (auto interval : {kDripInterval, std::chrono::milliseconds(20)}) {
        test::DrippingScheduler drip(interval, 2000);
        ASSERT_NE(drip.address(), "");
        test::CupsServerVariable variable(drip.address());
        const auto start = Clock::now();
        EXPECT_TRUE(ListPrintQueues(kOneSecond).empty());
        const auto waited = Clock::now() - start;
        EXPECT_GE(waited, 900ms) << interval.count();
        EXPECT_LT(waited, 5s) << interval.count();
    }
}

}  // namespace
}  // namespace kelvad
