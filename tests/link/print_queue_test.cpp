/*
 * Checks the print-queue link against a private CUPS scheduler. Each fixture test starts its own
 * cupsd with a held raw queue and sends bytes with WritePrintQueue or RunSendJob. It then asks the
 * scheduler what it received, through cupsGetJobs2 and the spooled document. Successful sends must
 * make one raw job per send, titled "Raw String", with the bytes unchanged and no success notice.
 * Failing sends must name their own step in the notice and leave no active job behind; the
 * failures come from bad or refusing queues, a request size limit, or a missing or silent
 * scheduler. The last two tests need no scheduler and point the client elsewhere through
 * CupsServerVariable.
 */
#include "link/print_queue.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/bytes.h"
#include "link/send_job.h"
#include "tests/support/prerequisite.h"
#include "tests/support/private_cupsd.h"

namespace kelvad {
namespace {

using test::PrivateCupsd;

// Builds the link that RunSendJob takes to reach a print queue; only the kind and queue name are
// set, everything else keeps its defaults.
LinkState LinkStateFor(const std::string& queue) {
    LinkState state;
    state.link = {LinkKind::PrintQueue, queue};
    return state;
}

struct QueuedJob {
    int id = 0;
    std::string title;
    std::string format;
};

// The jobs the scheduler holds for `queue`, oldest first.
std::vector<QueuedJob> JobsOf(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    // The queue name selects the jobs. The 0 asks for every user's jobs rather than only the
    // caller's, and CUPS_WHICHJOBS_ALL keeps completed and cancelled jobs, which the cancel test
    // counts.
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<QueuedJob> result;
    for (int i = 0; i < count; ++i) result.push_back({jobs[i].id, jobs[i].title, jobs[i].format});
    // Title and format were copied into std::string before the array goes back to CUPS, so nothing
    // in result points into freed memory.
    cupsFreeJobs(count, jobs);
    // Job ids grow with each new job, so sorting by id puts the first send at index 0.
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return result;
}

// A fresh scheduler and queue for every test, so job counts start empty and do not depend on test
// order.
class PrintQueueTest : public ::testing::Test {
protected:
    static constexpr const char* kQueue = "kelvad_raw";

    void SetUp() override {
        KELVAD_REQUIRE(PrivateCupsd::CanRun(), "needs root, cupsd and lpadmin for a private scheduler");
        cupsd_ = std::make_unique<PrivateCupsd>();
        ASSERT_EQ(cupsd_->failure(), "");
        ASSERT_EQ(cupsd_->AddHeldRawQueue(kQueue), "");
    }

    std::unique_ptr<PrivateCupsd> cupsd_;
};

TEST_F(PrintQueueTest, EachSendIsOneRawJobTitledRawStringHoldingTheBytesUnchanged) {
    // Every byte value, so no filter or character set conversion goes unseen.
    PrinterCommand all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    const PrinterCommand base{0x1F, 0x73, 0x02, 0x00, 0x0A, 0x0D, 0xFF, 0x1B, 0x40};

    // The first send asks for a notice and the second does not; neither may produce one on this
    // link.
    Outcome first = WritePrintQueue(kQueue, base, true);
    EXPECT_TRUE(first.ok());
    EXPECT_FALSE(first.notice()) << "no success box on this link, whatever notify says";
    Outcome second = WritePrintQueue(kQueue, all, false);
    EXPECT_TRUE(second.ok());
    EXPECT_FALSE(second.notice());

    std::vector<QueuedJob> jobs = JobsOf(kQueue);
    // Two sends must give exactly two jobs, one each, never split or merged.
    ASSERT_EQ(jobs.size(), 2u);
    for (const auto& job : jobs) {
        EXPECT_EQ(job.title, "Raw String");
        EXPECT_EQ(job.format, "application/vnd.cups-raw");
    }
    auto firstDocument = cupsd_->SpooledDocument(jobs[0].id);
    ASSERT_TRUE(firstDocument);
    // Compared as hex text so a failure shows which byte differs.
    EXPECT_EQ(ToHex(*firstDocument), "1F 73 02 00 0A 0D FF 1B 40");
    auto secondDocument = cupsd_->SpooledDocument(jobs[1].id);
    ASSERT_TRUE(secondDocument);
    EXPECT_EQ(*secondDocument, all);
}

TEST_F(PrintQueueTest, SeveralPiecesAreOneJobAndACancelledJobIsCancelledAtTheScheduler) {
    // 300 KiB of one byte value, sent twice after a three-byte header: 3 + 2 × 307200 = 614403
    // bytes expected in a single document.
    const PrinterCommand logo(300 * 1024, 0x5A);
    const SendJob logos{LinkStateFor(kQueue),
                        {SendPiece::Bytes({0x1C, 0x71, 0x02}), SendPiece::View(logo), SendPiece::View(logo)}};
    EXPECT_TRUE(RunSendJob(logos).ok());
    std::vector<QueuedJob> jobs = JobsOf(kQueue);
    ASSERT_EQ(jobs.size(), 1u) << "one job for every piece";
    auto document = cupsd_->SpooledDocument(jobs[0].id);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->size(), 3 + 2 * logo.size());
    // The header followed directly by the first logo byte shows the pieces were joined in order.
    EXPECT_EQ(ToHex(ByteView(*document).first(4)), "1C 71 02 5A");

    // The operator cancels once the first bytes went out.
    CancelFlag cancel;
    // The progress callback cancels on its very first report, so the second run stops after some
    // bytes already reached the scheduler.
    const TransferControl control{[&](std::uint64_t, std::uint64_t) { cancel.Cancel(); }, &cancel};
    const Outcome outcome = RunSendJob(logos, control);
    EXPECT_TRUE(IsCancelled(outcome));
    cups_job_t* active = nullptr;
    const int pending = cupsGetJobs2(CUPS_HTTP_DEFAULT, &active, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(pending, active);
    EXPECT_EQ(pending, 1) << "only the first job stays; the cancelled one is not printed half";
    // The cancelled job still counts among all jobs: it was created and then cancelled at the
    // scheduler, not left out.
    EXPECT_EQ(JobsOf(kQueue).size(), 2u);
}

TEST_F(PrintQueueTest, AQueueThatCannotBeOpenedFailsBeforeAnyJobExists) {
    const PrinterCommand bytes{0x1B, 0x40};
    // A queue removed since the list was filled, the empty name of an empty
    // list, and names that would reach into another part of the request.
    for (const char* name : {"kelvad_gone", "", "kelvad_raw/../x", "kelvad_raw?x=1", "kelvad raw"}) {
        Outcome outcome = WritePrintQueue(name, bytes, true);
        EXPECT_FALSE(outcome.ok()) << name;
        ASSERT_TRUE(outcome.notice()) << name;
        EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_OPEN_PRINTER_FAIL") << name;
        EXPECT_EQ(outcome.notice()->Text(), "Open printer fail") << name;
        EXPECT_EQ(outcome.notice()->caption, Caption::Error) << name;
    }
    // None of the five names may have created a job on the real queue.
    EXPECT_TRUE(JobsOf(kQueue).empty());
}

TEST_F(PrintQueueTest, AQueueThatRefusesJobsFailsToStartTheDocument) {
    // cupsreject makes the queue refuse new jobs, so the failure comes when the job is started.
    ASSERT_EQ(cupsd_->RunTool({"cupsreject", kQueue}), "");
    Outcome outcome = WritePrintQueue(kQueue, PrinterCommand{0x1B, 0x40}, false);
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->Text(), "Start doc fail");
    EXPECT_NE(outcome.notice()->detail, "") << "the scheduler's reason is kept";
    EXPECT_TRUE(JobsOf(kQueue).empty());
}

// The scheduler hangs up on a document above its request size limit: while
// the bytes are still being written when the document is far too large,
// after the last byte (at the end of the document) when it only just passes.
TEST(PrintQueueCutShort, EachStepReportsItsOwnFailureAndLeavesNoJobBehind) {
    KELVAD_REQUIRE(PrivateCupsd::CanRun(), "needs root, cupsd and lpadmin for a private scheduler");
    PrivateCupsd::Options options;
    // A 16 KiB request limit: 20 KiB passes it by a little and 4 MiB by far, giving the two cases
    // below.
    options.maxRequestSize = 16 * 1024;
    PrivateCupsd cupsd(options);
    ASSERT_EQ(cupsd.failure(), "");
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_small"), "");
    struct Case {
        std::size_t size;
        const char* text;
    };
    for (const Case& c : {Case{20 * 1024, "End doc fail"}, Case{4 * 1024 * 1024, "Write printer fail"}}) {
        Outcome outcome = WritePrintQueue("kelvad_small", PrinterCommand(c.size, 0x55), true);
        EXPECT_FALSE(outcome.ok()) << c.size;
        ASSERT_TRUE(outcome.notice()) << c.size;
        EXPECT_EQ(outcome.notice()->Text(), c.text) << c.size;
        EXPECT_NE(outcome.notice()->detail, "") << c.size;
        cups_job_t* jobs = nullptr;
        // Only active jobs count; a job cancelled after the failure may still be listed among all
        // jobs.
        int pending = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "kelvad_small", 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(pending, jobs);
        EXPECT_EQ(pending, 0) << "the half-sent job is cancelled: " << c.size;
    }
}

TEST(PrintQueueWithoutServer, FailsAsOpeningThePrinter) {
    // A socket path nobody listens on: the connection is refused at once.
    test::CupsServerVariable variable("/nonexistent/kelvad/cups.sock");
    Outcome outcome = WritePrintQueue("kelvad_raw", PrinterCommand{0x1B, 0x40}, true);
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->Text(), "Open printer fail");
    EXPECT_EQ(outcome.notice()->detail, "no CUPS scheduler answers at /nonexistent/kelvad/cups.sock");
}

TEST(PrintQueueWithoutServer, GivesUpOnASchedulerThatNeverAnswers) {
    test::SilentScheduler hung;
    ASSERT_NE(hung.address(), "");
    test::CupsServerVariable variable(hung.address());
    // The second timeout, 200 ms, is the one reported below as 0.2 s, since the scheduler never
    // replies.
    Outcome outcome = WritePrintQueue("kelvad_raw", PrinterCommand{0x1B, 0x40}, true, CupsTimeouts{500, 200});
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->Text(), "Open printer fail");
    EXPECT_EQ(outcome.notice()->detail, "the CUPS scheduler did not answer within 0.2 s");
}

}  // namespace
}  // namespace kelvad
