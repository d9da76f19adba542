// A send job on every link: pieces as one transfer, files of exact length,
// progress, cancel within a second, stalls counted from the last progress.

#include "link/send_job.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

#include "link/send_to_printer.h"
#include "tests/support/connection_log.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/pipe_device.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_machine_settings.h"

namespace kelvad {
namespace {

using test::PipeDevice;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::LoopbackPrinter;
using test::PtyPair;
using test::TempMachineSettings;

// Turns an outcome into text for failure messages: a success without a notice prints as plain
// "success", otherwise the verdict is followed by the notice text and detail.
std::string Describe(const Outcome& outcome) {
    if (!outcome.notice()) return "success";
    return (outcome.ok() ? "success: " : "failure: ") + outcome.notice()->Text() + " / " + outcome.notice()->detail;
}

// Each byte is i × seed plus one per KiB, cut to 8 bits, so 256-byte runs do not repeat across KiB
// blocks. With seed 13, byte 1 is 0x0D and byte 1024 is (13312 + 1) mod 256 = 1 rather than 0, so
// a shifted or repeated chunk shows up in the comparisons.
PrinterCommand Pattern(std::size_t size, unsigned seed) {
    PrinterCommand bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * seed + (i >> 10));
    return bytes;
}

void WriteFile(const std::string& path, const PrinterCommand& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // any send opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Every progress report of a send, to check the count reaching the total.
struct ProgressLog {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    // The returned control captures this log by pointer, so the log must outlive the send that
    // uses it; cancel stays null for sends that are never cancelled.
    TransferControl Control(const CancelFlag* cancel = nullptr) {
        return {[this](std::uint64_t sent, std::uint64_t total) { reports.emplace_back(sent, total); }, cancel};
    }
    int TimesAt(std::uint64_t total) const {
        int times = 0;
        // Counts reports showing the whole total sent, so a final report given twice, or never, is
        // caught.
        for (const auto& [sent, reported] : reports) times += sent == total && reported == total;
        return times;
    }
    // Strictly increasing: any repeated count, even at the total, fails.
    bool Increasing() const {
        for (std::size_t i = 1; i < reports.size(); ++i) {
            if (reports[i].first <= reports[i - 1].first) return false;
        }
        return true;
    }
};

// A loopback peer that accepts and then never reads, as a printer out of
// paper: the sender's window fills and stays full.
class SilentPeer {
public:
    SilentPeer() : listener_(test::ListenOnLoopback(port_, 4096)) {}
    ~SilentPeer() { ::close(listener_); }
    std::uint16_t Port() const { return port_; }

private:
    std::uint16_t port_ = 0;  // set by the listener's constructor call, so declared first
    int listener_ = -1;
};

// Timeouts fitting a loopback peer; the send timeout is the one the stall test lowers to 1000 ms.
TcpTarget LoopbackTarget(std::uint16_t port, int sendTimeoutMs = 5000) {
    TcpTarget target{"127.0.0.1", {}};
    target.settings.port = port;
    target.settings.receiveTimeoutMs = 2000;
    target.settings.connectTimeoutMs = 5000;
    target.settings.sendTimeoutMs = sendTimeoutMs;
    return target;
}

LinkState LinkTo(LinkKind kind, const std::string& name) {
    LinkState state;
    state.link = {kind, name};
    // Every link built here carries the same 921600 serial setting, which the stall test also
    // passes to SerialStallTimeout so its expected time matches.
    state.serialPortConfig = SerialPortConfig{921600};
    return state;
}

TEST(SendJob, PiecesGoAsOneTransferWithProgressReachingTheTotalOnce) {
    TempMachineSettings folder;
    const PrinterCommand file = Pattern(600 * 1024, 13);  // more than one chunk of the file
    WriteFile(folder.folder() + "/image.bin", file);
    LoopbackPrinter printer;
    // Four pieces: two header bytes, the file, an empty view that must add nothing, and one
    // trailing byte. The last field asks for the success notice checked below.
    const SendJob job{LoopbackTarget(printer.Port()),
                      {SendPiece::Bytes({0x1D, 0x2A}), SendPiece::File(folder.folder() + "/image.bin", file.size()),
                       SendPiece::View(ByteView()), SendPiece::Bytes({0x0A})},
                      true};
    ProgressLog progress;
    const Outcome outcome = RunSendJob(job, progress.Control());
    ASSERT_TRUE(outcome.ok()) << Describe(outcome);
    EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_SET_SUCCESS");

    const auto connections = printer.WaitForConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(printer.ConnectionCount(), 1u) << "one connection for every piece";
    const PrinterCommand& received = connections[0];
    // 2 header bytes + the file + 1 trailing byte; the empty view adds none.
    ASSERT_EQ(received.size(), file.size() + 3);
    // The file bytes follow the header with nothing in between.
    EXPECT_EQ(ToHex(ByteView(received).first(4)), "1D 2A " + ToHex(ByteView(file).first(2)));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), received.begin() + 2));
    EXPECT_EQ(received.back(), 0x0A);

    const std::uint64_t total = file.size() + 3;
    EXPECT_EQ(progress.TimesAt(total), 1);
    EXPECT_TRUE(progress.Increasing());
    // Every report, not only the last, carries the full total of all pieces.
    for (const auto& report : progress.reports) EXPECT_EQ(report.second, total);
}

// A firmware image is header + file of an exact length; a file of another
// length fails with the caller's notice. Known from its size, before anything
// goes out; from a pipe, while streaming, and never with the whole image sent.
TEST(SendJob, AFileOfAnotherLengthThanExpectedFailsWithTheCallersNotice) {
    TempMachineSettings folder;
    const std::string path = folder.folder() + "/firmware.bin";
    WriteFile(path, Pattern(1000, 7));
    const Notice invalid = Notice::Error("PO_GSTR_INVALID_FIRMWARE");
    struct Case {
        const char* name;
        bool pipe;
        std::uint64_t expected;
        const char* detail;
        std::size_t mostReceived;  // what may reach the printer
    };
    // Each case bounds what may reach the printer. A file of the wrong size is refused from its
    // size before connecting. A pipe shorter than expected is only found at its end, so the 2
    // header bytes and all 1000 data bytes may have gone. A pipe longer than expected lets at most
    // the 2 header bytes through.
    const Case cases[] = {
        {"file shorter", false, 1001, "it holds 1000 bytes, not 1001", 0},
        {"file longer", false, 999, "it holds 1000 bytes, not 999", 0},
        {"pipe shorter", true, 1001, "it ends after 1000 of 1001 bytes", 1002},
        {"pipe longer", true, 999, "it holds more than 999 bytes", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPrinter printer;
        SendPiece image = SendPiece::File(path, c.expected, invalid);
        if (c.pipe) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            const PrinterCommand content = Pattern(1000, 7);
            // 1000 bytes fit in the pipe's buffer, so the write returns without a reader; closing
            // the write end makes the reader see the end after exactly 1000 bytes.
            ASSERT_EQ(::write(ends[1], content.data(), content.size()), 1000);
            ::close(ends[1]);
            image = SendPiece::Descriptor(ends[0], "firmware pipe", c.expected, invalid);
        }
        const Outcome outcome =
            RunSendJob(SendJob{LoopbackTarget(printer.Port()), {SendPiece::Bytes({0x1B, 0x46}), image}, true});
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.notice());
        EXPECT_EQ(outcome.notice()->Text(), "Invalid Firmware");
        EXPECT_EQ(outcome.notice()->detail, c.detail);
        // A short wait lets late bytes land before the bytes of every connection made are summed.
        std::this_thread::sleep_for(50ms);
        std::size_t received = 0;
        for (const auto& bytes : printer.WaitForConnections(printer.ConnectionCount(), 1s)) received += bytes.size();
        EXPECT_LE(received, c.mostReceived);
        if (!c.pipe) {
            EXPECT_EQ(printer.ConnectionCount(), 0u) << "refused before connecting";
        }
    }
}

TEST(SendJob, AFileThatCannotBeReadIsRefusedBeforeTheLinkOpens) {
    TempMachineSettings folder;
    LoopbackPrinter printer;
    struct Case {
        std::string path;
        const char* detail;
    };
    // A missing path and a directory, each refused with the system's error text; the connection
    // count is checked once after the loop.
    const Case cases[] = {{folder.folder() + "/missing.bin", "No such file or directory"},
                          {folder.folder(), "Is a directory"}};
    for (const Case& c : cases) {
        const Outcome outcome = RunSendJob(SendJob{LoopbackTarget(printer.Port()), {SendPiece::File(c.path)}, true});
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.notice());
        EXPECT_EQ(outcome.notice()->Text(), "cannot read " + c.path);
        EXPECT_EQ(outcome.notice()->detail, c.detail);
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(printer.ConnectionCount(), 0u);
}

// Each link kind, stopped by a printer that takes nothing (or never answers):
// the cancel takes effect within a second, reports "Cancelled", and the port
// is usable again at once.
TEST(SendJob, CancelStopsEveryLinkWithinASecondAndLeavesThePortUsable) {
    TempMachineSettings folder;
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    PipeDevice lp(folder.folder(), "lp0"), usb(folder.folder(), "usblp0"), fifo(folder.folder(), "sink");
    ASSERT_TRUE(lp.ok() && usb.ok() && fifo.ok());
    SilentPeer silent;
    test::UnansweredPort unanswered;
    const std::string nobodyReads = folder.folder() + "/no-reader";
    // A FIFO that nothing ever opens for reading, so no byte can go out and only the cancel ends
    // the send.
    ASSERT_EQ(::mkfifo(nobodyReads.c_str(), 0600), 0);

    struct Case {
        const char* name;
        SendTarget target;
        std::function<void()> stall;
    };
    const Case cases[] = {
        {"serial", LinkTo(LinkKind::Com, pty.path()), [&] { pty.FillUp(); }},
        {"parallel", LinkTo(LinkKind::Lpt, lp.path()), [&] { lp.FillUp(); }},
        {"usb", LinkTo(LinkKind::Usb, usb.path()), [&] { usb.FillUp(); }},
        {"tcp sending", LoopbackTarget(silent.Port()), [] {}},
        {"tcp connecting", LoopbackTarget(unanswered.Port()), [] {}},
        {"file: pipe full", FileTarget{fifo.path()}, [&] { fifo.FillUp(); }},
        {"file: pipe without reader", FileTarget{nobodyReads}, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink stops taking data before the send starts, so the transfer is stuck when the
        // cancel arrives 300 ms later.
        c.stall();
        CancelFlag cancel;
        ProgressLog progress;
        Clock::time_point cancelledAt;
        std::thread operator_([&] {
            std::this_thread::sleep_for(300ms);
            cancelledAt = Clock::now();
            cancel.Cancel();
        });
        // /dev/zero never ends: only the printer or the cancel can stop it.
        const Outcome outcome =
            RunSendJob(SendJob{c.target, {SendPiece::File("/dev/zero")}, true}, progress.Control(&cancel));
        const auto stopped = Clock::now();
        // Joined before cancelledAt is read, since the thread writes it.
        operator_.join();
        EXPECT_TRUE(IsCancelled(outcome)) << Describe(outcome);
        EXPECT_EQ(outcome.notice()->Text(), "Cancelled");
        // Measured from the moment of the cancel, not from the start of the send.
        EXPECT_LT(stopped - cancelledAt, 1s);
    }

    // The same ports take the next send, once the printer reads again.
    const PrinterCommand next{0x1B, 0x40};
    // Drains what the cancelled send left in the terminal, waiting up to 100 ms, so the next read
    // sees only the new two bytes.
    pty.Read(SIZE_MAX, 100ms);
    // The port cancelled mid-write opens and takes a new send at once.
    EXPECT_TRUE(SendToPrinter(LinkTo(LinkKind::Com, pty.path()), next, false).ok());
    EXPECT_EQ(ToHex(pty.Read(2)), "1B 40");
    lp.Received();
    lp.StartReading();  // the printer reads again: the send is confirmed
    EXPECT_TRUE(SendToPrinter(LinkTo(LinkKind::Lpt, lp.path()), next, false).ok());
    EXPECT_TRUE(lp.Received() == next);
}

// A printer that stops taking data is given up on after the link's stall
// time, counted from the last byte it took.
TEST(SendJob, APrinterThatStopsTakingDataFailsAfterTheStallTime) {
    TempMachineSettings folder;
    // A stored time-out of 1 s. The tcp and file targets and the serial and usb timeouts below get
    // 1000 ms too, so every case expects about one second.
    folder.Write("TransmissionRetryTimeout=1\n");
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    PipeDevice lp(folder.folder(), "lp0"), usb(folder.folder(), "usblp0"), fifo(folder.folder(), "sink");
    ASSERT_TRUE(lp.ok() && usb.ok() && fifo.ok());
    SilentPeer silent;

    struct Case {
        const char* name;
        SendTarget target;
        std::chrono::milliseconds stall;
        const char* text;
        std::string detail;
    };
    const SerialPortConfig serial{921600};
    const Case cases[] = {
        {"serial", LinkTo(LinkKind::Com, pty.path()), SerialStallTimeout(serial, 1000ms), "Set fail", "timed out"},
        {"parallel", LinkTo(LinkKind::Lpt, lp.path()), 1000ms, "Set fail", "timed out"},
        {"usb", LinkTo(LinkKind::Usb, usb.path()), 1000ms, "Raw data send to usb printer is less than request", ""},
        {"tcp", LoopbackTarget(silent.Port(), 1000), 1000ms, "Set fail",
         "the printer stopped taking data (nothing taken for 1 s) after taking "},
        {"file", FileTarget{fifo.path(), 1000}, 1000ms, "Set fail", fifo.path() + ": timed out"},
    };
    // All sinks are filled before the loop, so each send finds its sink already full.
    pty.FillUp();
    lp.FillUp();
    usb.FillUp();
    fifo.FillUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendJob job{c.target, {SendPiece::File("/dev/zero")}, true};
        job.timeouts.serialMargin = 1000ms;
        job.timeouts.usb.stallTimeoutMs = 1000;
        const auto start = Clock::now();
        const Outcome outcome = RunSendJob(job);
        const auto waited = Clock::now() - start;
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.notice());
        EXPECT_EQ(outcome.notice()->Text(), c.text);
        // Compares a prefix of the detail. The max with 1 makes the empty usb detail demand an
        // empty detail, since a first character never equals "". The tcp text may be followed by
        // whatever comes after it.
        EXPECT_EQ(outcome.notice()->detail.substr(0, std::max<std::size_t>(c.detail.size(), 1)), c.detail);
        // Between 90% of the stall time and 4 s over it: for 1000 ms, from 900 ms up to 5 s.
        EXPECT_GE(waited, c.stall * 9 / 10);
        EXPECT_LT(waited, c.stall + 4s);
    }
}

// Slower than the whole transfer was once allowed to take, but never stalled
// for the stall time: the send goes through.
TEST(SendJob, APrinterThatKeepsTakingDataSlowlyGetsEveryByte) {
    TempMachineSettings folder;
    folder.Write("TransmissionRetryTimeout=1\n");

    {
        SCOPED_TRACE("serial");
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        const PrinterCommand image = Pattern(48 * 1024, 3);
        const SerialPortConfig config{921600};
        // The former limit: the line time of every byte plus the margin.
        const auto formerLimit = SerialWriteTimeout(config, image.size(), 300ms);
        std::atomic<bool> stop{false};
        // The printer thread appends while the test watches the count: the
        // bytes are the thread's own until it is joined, the count is shared.
        PrinterCommand received;
        std::atomic<std::size_t> receivedCount{0};
        std::thread printer([&] {
            std::uint8_t buffer[2048];
            // Up to 2048 bytes every 100 ms, about 20 KiB a second. The 48 KiB image needs at
            // least 24 reads and more than 2 s, while each pause between reads lasts only 100 ms.
            while (!stop) {
                const ssize_t n = ::read(pty.master(), buffer, sizeof buffer);
                if (n > 0) {
                    received.insert(received.end(), buffer, buffer + n);
                    receivedCount += static_cast<std::size_t>(n);
                }
                std::this_thread::sleep_for(100ms);
            }
        });
        SendJob job{LinkTo(LinkKind::Com, pty.path()), {SendPiece::View(image)}, false};
        job.timeouts.serialMargin = 300ms;
        ProgressLog progress;
        const auto start = Clock::now();
        const Outcome outcome = RunSendJob(job, progress.Control());
        const auto took = Clock::now() - start;
        while (receivedCount < image.size() && Clock::now() - start < 10s) std::this_thread::sleep_for(50ms);
        stop = true;
        printer.join();
        EXPECT_TRUE(outcome.ok()) << Describe(outcome);
        EXPECT_GT(took, formerLimit);
        EXPECT_TRUE(received == image);
        EXPECT_EQ(progress.TimesAt(image.size()), 1);
    }
    {
        SCOPED_TRACE("parallel");
        PipeDevice lp(folder.folder(), "lp0");
        ASSERT_TRUE(lp.ok());
        const PrinterCommand image = Pattern(192 * 1024, 5);
        // The reader is paced by these arguments. The check below requires the send to last over
        // the 1 s stored time-out, so it only succeeds if ongoing progress keeps the stall from
        // firing.
        lp.StartReading(8 * 1024, 100ms);
        ProgressLog progress;
        const auto start = Clock::now();
        const Outcome outcome =
            RunSendJob(SendJob{LinkTo(LinkKind::Lpt, lp.path()), {SendPiece::View(image)}, false}, progress.Control());
        EXPECT_TRUE(outcome.ok()) << Describe(outcome);
        EXPECT_GT(Clock::now() - start, 1s) << "longer than the stored time-out of 1 s";
        EXPECT_TRUE(lp.Received() == image);
        EXPECT_EQ(progress.TimesAt(image.size()), 1);
    }
}

TEST(SendJob, AReaderThatWentAwayIsAFailedWriteNotTheEndOfTheProgram) {
    TempMachineSettings folder;
    PipeDevice usb(folder.folder(), "usblp0"), fifo(folder.folder(), "sink");
    ASSERT_TRUE(usb.ok() && fifo.ok());
    // The writer opens while the reader is there; the reader then leaves.
    std::thread leaver([&] {
        std::this_thread::sleep_for(200ms);
        usb.CloseReader();
        fifo.CloseReader();
    });
    struct Case {
        SendTarget target;
        const char* text;
        std::string detail;
    };
    const Case cases[] = {
        {LinkTo(LinkKind::Usb, usb.path()), "Write usb printer fail", "Broken pipe"},
        {FileTarget{fifo.path()}, "Set fail", fifo.path() + ": Broken pipe"},
    };
    std::vector<std::thread> sends;
    std::vector<std::optional<Outcome>> outcomes(2);
    for (std::size_t i = 0; i < 2; ++i) {
        // Each send runs on its own thread and stores into its own slot, so both are writing when
        // the readers leave.
        sends.emplace_back([&, i] {
            // A write to a pipe without a reader raises SIGPIPE, whose default action ends the
            // process; the test only finishes if the write fails with "Broken pipe" instead.
            outcomes[i] = RunSendJob(SendJob{cases[i].target, {SendPiece::File("/dev/zero")}});
        });
    }
    for (auto& send : sends) send.join();
    leaver.join();
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(outcomes[i]);
        EXPECT_FALSE(outcomes[i]->ok());
        ASSERT_TRUE(outcomes[i]->notice());
        EXPECT_EQ(outcomes[i]->notice()->Text(), cases[i].text);
        // Prefix match: the detail may go on after the error text.
        EXPECT_EQ(outcomes[i]->notice()->detail.substr(0, cases[i].detail.size()), cases[i].detail);
    }
}

TEST(SendJob, DevicePathsTakeDevicesOnlyAndLeaveAFileAlone) {
    TempMachineSettings folder;
    const std::string file = folder.folder() + "/notes.txt";
    WriteFile(file, {'k', 'e', 'e', 'p'});
    struct Case {
        LinkKind kind;
        const char* text;
    };
    for (const Case& c : {Case{LinkKind::Lpt, "Open lpt fail"}, Case{LinkKind::Usb, "Open usb printer fail"}}) {
        // Lpt and usb links pointed at a regular file must refuse it rather than write to it.
        const Outcome outcome = SendToPrinter(LinkTo(c.kind, file), PrinterCommand{0x1B, 0x40}, true);
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.notice());
        EXPECT_EQ(outcome.notice()->Text(), c.text);
        EXPECT_EQ(outcome.notice()->detail, file + " is not a device (a file is written with the file: link)");
    }
    std::ifstream kept(file);
    // The file still holds exactly its four original bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "keep");
}

}  // namespace
}  // namespace kelvad
