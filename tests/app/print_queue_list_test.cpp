/*
 * Checks ListPrintQueues against a private CUPS scheduler started for the test, and against
 * CUPS_SERVER values that reach no scheduler. The scheduler test expects an empty list before any
 * queue is added and both queue names afterwards. ServerVariable points CUPS_SERVER elsewhere for
 * one scope and puts the old value back when it ends.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/device_enumeration.h"
#include "tests/support/prerequisite.h"
#include "tests/support/private_cupsd.h"

namespace kelvad {
namespace {

using test::PrivateCupsd;

TEST(PrintQueueList, ShowsEveryQueueOfTheScheduler) {
    // The test is skipped, not failed, when the machine cannot run a private scheduler.
    KELVAD_REQUIRE(PrivateCupsd::CanRun(), "needs root, cupsd and lpadmin for a private scheduler");
    PrivateCupsd cupsd;
    ASSERT_EQ(cupsd.failure(), "");
    EXPECT_TRUE(ListPrintQueues().empty()) << "a scheduler without queues";
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_b"), "");
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_a"), "");
    std::vector<std::string> queues = ListPrintQueues();
    // The queues are added b before a, so sorting makes the check independent of the order
    // ListPrintQueues returns them in.
    std::sort(queues.begin(), queues.end());
    EXPECT_EQ(queues, (std::vector<std::string>{"kelvad_a", "kelvad_b"}));
}

class ServerVariable {
public:
    explicit ServerVariable(const char* value) {
        // saved_ stays empty when the variable was unset, so the destructor unsets it rather than
        // setting it to an empty string.
        if (const char* old = std::getenv("CUPS_SERVER")) saved_ = old;
        ::setenv("CUPS_SERVER", value, 1);
        // cupsSetServer(nullptr) drops the server CUPS has cached, so the next call reads
        // CUPS_SERVER again.
        cupsSetServer(nullptr);
    }
    ~ServerVariable() {
        if (saved_) {
            ::setenv("CUPS_SERVER", saved_->c_str(), 1);
        } else {
            ::unsetenv("CUPS_SERVER");
        }
        cupsSetServer(nullptr);
    }

private:
    std::optional<std::string> saved_;
};

TEST(PrintQueueList, IsEmptyWhenNoSchedulerAnswers) {
    // A socket nobody listens on, and a loopback port nobody listens on.
    for (const char* server : {"/nonexistent/kelvad/cups.sock", "127.0.0.1:9"}) {
        ServerVariable variable(server);
        EXPECT_TRUE(ListPrintQueues().empty()) << server;
    }
}

}  // namespace
}  // namespace kelvad
