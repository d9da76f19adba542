// A scheduler that answers a byte at a time must not hold a send or the queue
// list past their deadlines, however often its bytes come; one that keeps
// taking a document must not be cut off by them.

#include <cups/cups.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "devices/device_enumeration.h"
#include "link/print_queue.h"
#include "link/send_job.h"
#include "tests/support/dripping_scheduler.h"
#include "tests/support/prerequisite.h"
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
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->Text(), "Open printer fail");
    EXPECT_EQ(outcome.notice()->detail, "the CUPS scheduler did not answer within 1 s");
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

// The deadline counts from the last data the scheduler took: a document fed
// for three times the deadline, a little at a time, goes through whole.
TEST(CupsDeadline, ASendThatKeepsProgressingLongerThanTheDeadlineSucceeds) {
    KELVAD_REQUIRE(test::PrivateCupsd::CanRun(), "needs root, cupsd and lpadmin for a private scheduler");
    test::PrivateCupsd cupsd;
    ASSERT_EQ(cupsd.failure(), "");
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_raw"), "");

    int feed[2];
    ASSERT_EQ(::pipe2(feed, O_CLOEXEC), 0);
    // A send that gave up leaves the pipe full: the feeder stops rather than wait.
    ASSERT_EQ(::fcntl(feed[1], F_SETFL, O_NONBLOCK), 0);
    LinkState state;
    state.link = {LinkKind::PrintQueue, "kelvad_raw"};
    SendJob job{state, {SendPiece::Descriptor(feed[0], "the feed")}, false};
    job.timeouts.cups = kOneSecond;

    PrinterCommand fed;
    std::thread feeder([&] {
        // 30 slices of 4 KiB, 100 ms apart: about 3 s in all.
        for (int slice = 0; slice < 30; ++slice) {
            PrinterCommand bytes(4096, static_cast<std::uint8_t>(slice));
            if (::write(feed[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) break;
            fed.insert(fed.end(), bytes.begin(), bytes.end());
            std::this_thread::sleep_for(100ms);
        }
        ::close(feed[1]);
    });
    const auto start = Clock::now();
    const Outcome outcome = RunSendJob(job);
    const auto took = Clock::now() - start;
    feeder.join();
    EXPECT_TRUE(outcome.ok()) << (outcome.notice() ? outcome.notice()->detail : "");
    EXPECT_GE(took, 2500ms) << "the send ran past the deadline from its opening";

    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "kelvad_raw", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1);
    const int id = jobs[0].id;
    cupsFreeJobs(count, jobs);
    const auto document = cupsd.SpooledDocument(id);
    ASSERT_TRUE(document);
    EXPECT_TRUE(*document == fed) << document->size() << " of " << fed.size() << " bytes spooled";
}

}  // namespace
}  // namespace kelvad
