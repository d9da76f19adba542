// The search on loopback: the request as it leaves, the listener receiving
// replies, bursts and floods, a second listener on a taken port, and a
// listener whose wait for replies fails.

#include "discovery/discovery_listener.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>

#include "discovery/printer_search.h"
#include "discovery/udp_datagram.h"
#include "tests/support/reply_flood.h"
#include "tests/support/stand_in_printer.h"

namespace kelvad {
namespace {

using namespace std::chrono_literals;
using test::SearchReplyBytes;

// Port 0 for the source and reply ports lets the system pick free ports, so tests do not collide;
// tests that need a known reply port set replyPort themselves.
DiscoverySettings LoopbackSettings() {
    DiscoverySettings settings;
    settings.destinationAddress = "127.0.0.1";
    settings.destinationPort = 0;  // set per test
    settings.sourcePort = 0;
    settings.replyAddress = "127.0.0.1";
    settings.replyPort = 0;
    return settings;
}

// Collects what a listener delivers.
class Collector {
public:
    // The receiver may run on another thread than the test, hence the mutex; notify_all wakes any
    // WaitFor in progress.
    DiscoveryListener::Receiver Receiver() {
        return [this](std::vector<DiscoveredPrinter> printers) {
            std::lock_guard lock(mutex_);
            ++deliveries_;
            for (auto& printer : printers) printers_.push_back(printer);
            changed_.notify_all();
        };
    }
    // Returns once count printers have arrived or the timeout passes, with everything collected so
    // far. A timeout therefore shows up as a short list, and 0ms just samples the current count.
    std::vector<DiscoveredPrinter> WaitFor(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return printers_.size() >= count; });
        return printers_;
    }
    // Counts receiver calls, not printers, so the burst test can tell batched delivery from one
    // call per reply.
    std::size_t Deliveries() {
        std::lock_guard lock(mutex_);
        return deliveries_;
    }
    DiscoveryListener::FailureReceiver FailureReceiver() {
        return [this](const Notice& failure) {
            std::lock_guard lock(mutex_);
            failures_.push_back(failure);
            changed_.notify_all();
        };
    }
    // Returns every failure recorded, or an empty list if none arrives before the timeout.
    std::vector<Notice> WaitForFailure(std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return !failures_.empty(); });
        return failures_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<DiscoveredPrinter> printers_;
    std::vector<Notice> failures_;
    std::size_t deliveries_ = 0;
};

// poll(2), but the call numbered `failingCall` (from 1) fails with `error`.
class FailingPoll {
public:
    FailingPoll(int failingCall, int error) : failingCall_(failingCall), error_(error) {}
    DiscoveryListener::PollFunction Function() {
        return [this](pollfd* fds, nfds_t count, int timeout) {
            // calls_ is atomic because the listener may poll from another thread. Only the
            // numbered call fails; every later call goes to the real poll.
            if (++calls_ == failingCall_) {
                // errno is set before returning -1, as a real poll failure would, so the listener
                // reads the chosen error as its reason.
                errno = error_;
                return -1;
            }
            return poll(fds, count, timeout);
        };
    }

private:
    std::atomic<int> calls_{0};
    int failingCall_;
    int error_;
};

// One well-formed reply used by every test; the first listener test checks its MAC, mask and
// gateway.
const PrinterCommand kReply = SearchReplyBytes({0, 26, 255, 1, 2, 3}, {255, 255, 255, 0}, {192, 168, 1, 1});

TEST(SendUdpDatagram, SendsTheTextWithItsZeroFromTheSourcePort) {
    const std::uint16_t sourcePort = test::FreeUdpPort();
    test::StandInPrinter printer("127.0.0.1", 0, test::FreeUdpPort(), kReply);
    std::string reason;
    ASSERT_TRUE(SendUdpDatagram("127.0.0.1", "127.0.0.1", printer.Port(), "KVSEARCH", sourcePort, false, reason))
        << reason;
    ASSERT_TRUE(printer.WaitForRequests(1, 5000));
    const auto requests = printer.Requests();
    // The text goes out with its terminating zero byte: nine bytes for eight letters.
    EXPECT_EQ(ToHex(requests[0].bytes), "4B 56 53 45 41 52 43 48 00");
    EXPECT_EQ(requests[0].sourceAddress, "127.0.0.1");
    EXPECT_EQ(requests[0].sourcePort, sourcePort);
}

TEST(SendUdpDatagram, FailsWithAReason) {
    std::string reason;
    // A host name as the local address is refused, and the reason names it; an empty destination
    // is refused next.
    EXPECT_FALSE(SendUdpDatagram("printer", "127.0.0.1", 3000, "KVSEARCH", 0, false, reason));
    EXPECT_NE(reason.find("printer"), std::string::npos);
    EXPECT_FALSE(SendUdpDatagram("127.0.0.1", "", 3000, "KVSEARCH", 0, false, reason));
    // A local address this machine does not have cannot be bound.
    EXPECT_FALSE(SendUdpDatagram("192.0.2.1", "127.0.0.1", 3000, "KVSEARCH", 0, false, reason));
    // The reason carries the system's error text for the failed bind.
    EXPECT_EQ(reason, "Cannot assign requested address");
}

TEST(DiscoveryListener, DeliversRepliesWithTheirSourceAddressAndSkipsOthers) {
    DiscoveryListener listener(LoopbackSettings());
    Collector collector;
    listener.SetReceiver(collector.Receiver());
    ASSERT_TRUE(listener.Start().ok());
    ASSERT_NE(listener.Port(), 0);

    PrinterCommand tooLong = kReply;
    // One byte past kSearchReplyBufferSize makes the datagram too long to count as a reply, so the
    // listener skips it.
    tooLong.resize(kSearchReplyBufferSize + 1, 'x');
    test::SendDatagrams(listener.Port(), tooLong, 1);
    test::SendDatagrams(listener.Port(), SearchRequest(), 1);  // not a reply
    test::SendDatagrams(listener.Port(), kReply, 2);           // twice: listed twice

    const auto printers = collector.WaitFor(2);
    ASSERT_EQ(printers.size(), 2u);
    // The listener does not fold duplicates: the same reply sent twice gives two equal entries.
    EXPECT_EQ(printers[0], printers[1]);
    EXPECT_EQ(MacToText(printers[0].MacAddress()), "0-26-255-1-2-3");
    // The IP is the datagram's source address, here loopback.
    EXPECT_EQ(printers[0].Ip(), "127.0.0.1");
    EXPECT_EQ(printers[0].SubnetMask(), "255.255.255.0");
    EXPECT_EQ(printers[0].Gateway(), "192.168.1.1");
    // After the sleep, a zero-length wait confirms that nothing beyond the two replies turned up
    // late.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(collector.WaitFor(3, 0ms).size(), 2u);
}

TEST(DiscoveryListener, ABurstOf1024RepliesArrivesWhole) {
    DiscoveryListener listener(LoopbackSettings());
    Collector collector;
    listener.SetReceiver(collector.Receiver());
    ASSERT_TRUE(listener.Start().ok());
    // SendDatagrams returns how many went out; asserting all 1024 means any missing printer was
    // lost by the listener, not by the sender.
    ASSERT_EQ(test::SendDatagrams(listener.Port(), kReply, 1024), 1024u);
    EXPECT_EQ(collector.WaitFor(1024).size(), 1024u);
    // Handed on in batches, not one call per reply.
    EXPECT_LT(collector.Deliveries(), 1024u);
}

TEST(DiscoveryListener, DropsRepliesWithoutReceiverAndHonoursOnlyItsOwnClear) {
    DiscoveryListener listener(LoopbackSettings());
    ASSERT_TRUE(listener.Start().ok());
    // If these were held for a later receiver, the second collector would see four and its size
    // check would fail.
    test::SendDatagrams(listener.Port(), kReply, 3);  // nobody registered: dropped
    std::this_thread::sleep_for(100ms);

    Collector first, second;
    const auto firstId = listener.SetReceiver(first.Receiver());
    listener.SetReceiver(second.Receiver());  // replaces the first
    listener.ClearReceiver(firstId);          // the first page going away leaves the second registered
    test::SendDatagrams(listener.Port(), kReply, 1);
    EXPECT_EQ(second.WaitFor(1).size(), 1u);
    // The short wait finds the first collector empty, so the replacement took effect.
    EXPECT_EQ(first.WaitFor(1, 100ms).size(), 0u);
}

TEST(DiscoveryListener, ASecondListenerOnTheSamePortSaysSo) {
    DiscoveryListener first(LoopbackSettings());
    ASSERT_TRUE(first.Start().ok());
    DiscoverySettings same = LoopbackSettings();
    // Asking for the exact port the first listener holds makes the second Start fail.
    same.replyPort = first.Port();
    DiscoveryListener second(same);
    const Outcome started = second.Start();
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.notice()->messageId, "PO_GSTR_SEARCH_REPLY_PORT_ERR");
    EXPECT_NE(started.notice()->detail.find("Address already in use"), std::string::npos);
    // StartFailure keeps the failure available after Start has returned it.
    ASSERT_TRUE(second.StartFailure());
    EXPECT_FALSE(second.Running());

    // The first still gets every reply.
    Collector collector;
    first.SetReceiver(collector.Receiver());
    test::SendDatagrams(first.Port(), kReply, 1);
    EXPECT_EQ(collector.WaitFor(1).size(), 1u);
}

TEST(DiscoveryListener, StopsPromptly) {
    DiscoveryListener listener(LoopbackSettings());
    ASSERT_TRUE(listener.Start().ok());
    const auto start = std::chrono::steady_clock::now();
    // The two-second bound fails the test if Stop is held up by a blocked wait for replies.
    listener.Stop();
    EXPECT_FALSE(listener.Running());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// The listener ends on a failed wait (other than an interruption) and says
// so, to the registered page and to whoever asks; Restart() brings it back.
TEST(DiscoveryListener, AFailedWaitIsReportedAndRestartReceivesAgain) {
    struct Case {
        int error;
        const char* reason;  // nothing: the listener goes on
    };
    // EINTR is retried and the listener keeps running; other errors end it, with the system's
    // error text as detail.
    const Case cases[] = {{EINTR, nullptr}, {ENOMEM, "Cannot allocate memory"}, {EBADF, "Bad file descriptor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Only the first poll fails, so after Restart the real poll runs and replies arrive again.
        FailingPoll failing(1, c.error);
        DiscoveryListener listener(LoopbackSettings(), failing.Function());
        Collector collector;
        listener.SetReceiver(collector.Receiver(), collector.FailureReceiver());
        ASSERT_TRUE(listener.Start().ok());
        // For EINTR, a reply is sent to show the listener survived the failed call.
        if (!c.reason) {
            test::SendDatagrams(listener.Port(), kReply, 1);
            EXPECT_EQ(collector.WaitFor(1).size(), 1u);
            EXPECT_TRUE(listener.Running());
            EXPECT_FALSE(listener.Failure());
            continue;
        }
        const auto failures = collector.WaitForFailure();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].messageId, "PO_GSTR_SEARCH_LISTENER_ERR");
        EXPECT_EQ(failures[0].detail, c.reason);
        EXPECT_EQ(failures[0].Text(), "Printers are no longer listed: receiving their replies failed");
        EXPECT_FALSE(listener.Running());
        ASSERT_TRUE(listener.Failure());
        EXPECT_EQ(listener.Failure()->detail, c.reason);

        ASSERT_TRUE(listener.Restart().ok());
        EXPECT_TRUE(listener.Running());
        EXPECT_FALSE(listener.Failure());
        test::SendDatagrams(listener.Port(), kReply, 1);
        // The collector held no printers before, so this one is the reply sent after Restart.
        EXPECT_EQ(collector.WaitFor(1).size(), 1u);
    }
}

// A listener that could not bind gets another go once the port is free.
TEST(DiscoveryListener, RestartBindsAPortThatWasTaken) {
    auto first = std::make_unique<DiscoveryListener>(LoopbackSettings());
    ASSERT_TRUE(first->Start().ok());
    DiscoverySettings same = LoopbackSettings();
    same.replyPort = first->Port();
    DiscoveryListener second(same);
    ASSERT_FALSE(second.Start().ok());
    // Restart while the port is still taken fails the same way and keeps the failure queryable.
    EXPECT_FALSE(second.Restart().ok());
    EXPECT_EQ(second.Failure()->messageId, "PO_GSTR_SEARCH_REPLY_PORT_ERR");
    // Destroying the first listener releases its port.
    first.reset();
    ASSERT_TRUE(second.Restart().ok());
    EXPECT_TRUE(second.Running());
    EXPECT_FALSE(second.Failure());
}

// Replies that never let the socket run dry do not keep Stop() waiting: it
// returns while the flood is still going (the flood ends on its own only at
// its generous bounds). A slow receiver makes sure the socket never runs dry.
TEST(DiscoveryListener, StopReturnsDuringAFlood) {
    DiscoveryListener listener(LoopbackSettings());
    Collector collector;
    // The 5ms sleep per batch keeps the receiver slower than the flood, so data is always waiting
    // on the socket when Stop is called.
    listener.SetReceiver([receive = collector.Receiver()](std::vector<DiscoveredPrinter> printers) {
        std::this_thread::sleep_for(5ms);
        receive(std::move(printers));
    });
    ASSERT_TRUE(listener.Start().ok());
    test::ReplyFlood flood(listener.Port(), {.sources = 4, .macs = 4});
    // Waiting for 10,000 printers, or at most 10 seconds, puts the Stop call well inside the
    // flood.
    collector.WaitFor(10'000, 10s);  // deep in the flood
    listener.Stop();
    // Had the flood ended first, Stop might have returned only because the socket ran dry;
    // Flooding() rules that out.
    EXPECT_TRUE(flood.Flooding()) << flood.Sent() << " datagrams were sent before Stop() returned";
    EXPECT_FALSE(listener.Running());
    EXPECT_FALSE(listener.Failure());
}

// Under a flood the search ends at its time-out with each printer once and no
// more printers than the page lists.
TEST(PrinterSearch, AFloodIsFoldedAndBounded) {
    struct Case {
        std::size_t sources, macs, rows;
    };
    // Rows are sources times MACs, capped at kFoundPrinterLimit: 3 x 1 gives 3, 2 x 2 gives 4, and
    // 4 x 600 = 2400 pairs are cut to the limit.
    const Case cases[] = {{3, 1, 3}, {2, 2, 4}, {4, 600, kFoundPrinterLimit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources * c.macs);
        DiscoverySettings settings = LoopbackSettings();
        settings.replyPort = test::FreeUdpPort();
        test::StandInPrinter nobody("127.0.0.1", 0, test::FreeUdpPort(), kReply);  // answers elsewhere
        settings.destinationPort = nobody.Port();
        test::ReplyFlood flood(settings.replyPort, {.sources = c.sources, .macs = c.macs});

        // The search waits out its two seconds while the flood goes on; Flooding() afterwards
        // shows that the time-out, not a quiet socket, ended it.
        auto found = SearchPrinters(settings, "127.0.0.1", 2s);
        EXPECT_TRUE(flood.Flooding()) << "the search outlasted the flood";
        flood.Stop();
        ASSERT_TRUE(found) << found.notice().Text();
        EXPECT_EQ(found->size(), c.rows);
        // Every IP and MAC pair must differ: the search folds repeats of one printer into a single
        // row.
        std::set<std::pair<std::string, std::string>> distinct;
        for (const auto& printer : *found) distinct.emplace(printer.Ip(), MacToText(printer.MacAddress()));
        EXPECT_EQ(distinct.size(), found->size());
    }
}

TEST(PrinterSearch, AFailedWaitForRepliesFailsTheSearch) {
    DiscoverySettings settings = LoopbackSettings();
    settings.replyPort = test::FreeUdpPort();
    test::StandInPrinter printer("127.0.0.1", 0, settings.replyPort, kReply);
    settings.destinationPort = printer.Port();
    FailingPoll failing(1, ENOMEM);
    auto found = SearchPrinters(settings, "127.0.0.1", 60s, nullptr, failing.Function());
    ASSERT_FALSE(found);  // at once, not after the minute
    // The search passes on the listener's own failure notice, with the system's text as its
    // detail.
    EXPECT_EQ(found.notice().messageId, "PO_GSTR_SEARCH_LISTENER_ERR");
    EXPECT_EQ(found.notice().detail, "Cannot allocate memory");
}

TEST(PrinterSearch, CollectsTheRepliesToOneRequestAndFindsAPrinterByIpOrMac) {
    DiscoverySettings settings = LoopbackSettings();
    settings.replyPort = test::FreeUdpPort();
    test::StandInPrinter printer("127.0.0.1", 0, settings.replyPort, kReply);
    settings.destinationPort = printer.Port();

    auto found = SearchPrinters(settings, "127.0.0.1", 300ms);
    ASSERT_TRUE(found) << found.notice().Text();
    ASSERT_EQ(found->size(), 1u);
    // FindPrinter returns a pointer into the list, or nullptr. It matches the IP or the MAC,
    // written either as colon-separated hex or in MacToText's dash-separated decimal form.
    EXPECT_EQ(FindPrinter(*found, "127.0.0.1"), &(*found)[0]);
    EXPECT_EQ(FindPrinter(*found, "00:1A:FF:01:02:03"), &(*found)[0]);
    EXPECT_EQ(FindPrinter(*found, "0-26-255-1-2-3"), &(*found)[0]);
    EXPECT_EQ(FindPrinter(*found, "127.0.0.2"), nullptr);

    // An unparsable destination makes the request fail to send, reported with the send notice even
    // with a zero timeout.
    settings.destinationAddress = "no address";
    found = SearchPrinters(settings, "", 0ms);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.notice().messageId, "PO_GSTR_SEARCH_SEND_ERR");
}

}  // namespace
}  // namespace kelvad
