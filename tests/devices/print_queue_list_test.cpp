/*
 * Checks ListPrintQueues against a private CUPS scheduler with two raw queues added, against
 * addresses where nothing listens, and against a server that never answers. The last two cases
 * must give an empty list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "devices/device_enumeration.h"
#include "tests/support/prerequisite.h"
#include "tests/support/private_cupsd.h"

namespace kelvad {
namespace {

using test::PrivateCupsd;

TEST(PrintQueueList, ShowsEveryQueueOfTheScheduler) {
    KELVAD_REQUIRE(PrivateCupsd::CanRun(), "needs root, cupsd and lpadmin for a private scheduler");
    PrivateCupsd cupsd;
    ASSERT_EQ(cupsd.failure(), "");
    EXPECT_TRUE(ListPrintQueues().empty()) << "a scheduler without queues";
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_b"), "");
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_a"), "");
    std::vector<std::string> queues = ListPrintQueues();
    // Sorted so the check ignores the order in which the scheduler reports its queues.
    std::sort(queues.begin(), queues.end());
    EXPECT_EQ(queues, (std::vector<std::string>{"kelvad_a", "kelvad_b"}));
}

TEST(PrintQueueList, IsEmptyWhenNoSchedulerAnswers) {
    // A socket nobody listens on, and a loopback port nobody listens on.
    for (const char* server : {"/nonexistent/kelvad/cups.sock", "127.0.0.1:9"}) {
        test::CupsServerVariable variable(server);
        EXPECT_TRUE(ListPrintQueues().empty()) << server;
    }
}

TEST(PrintQueueList, GivesUpOnASchedulerThatNeverAnswers) {
    test::SilentScheduler hung;
    ASSERT_NE(hung.address(), "");
    test::CupsServerVariable variable(hung.address());
    // CupsTimeouts{500, 200} bounds the wait, so the silent server ends the call with an empty
    // list instead of stalling the test.
    EXPECT_TRUE(ListPrintQueues(CupsTimeouts{500, 200}).empty());
}

}  // namespace
}  // namespace kelvad
