/*
 * Tests SendTcpChunks, which connects to a dotted IPv4 address, sends the chunks in order, shuts
 * its sending side and then drains replies until the printer closes or the receive time-out
 * passes. With diagnostics on it reports to stderr, and it fills an optional reason on failure.
 * SendOverEthernet wraps the same send into an Outcome with a notice. The peers are
 * LoopbackPrinter in its different behaviours, RefusingPort, and raw listeners built in the tests
 * to force a reset or a connect time-out.
 */
#include "link/tcp_channel.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <thread>

#include "tests/support/loopback_printer.h"

namespace kelvad {
namespace {

using test::LoopbackPrinter;
using test::RefusingPort;

constexpr const char* kLoopback = "127.0.0.1";

// Time-outs short enough for tests but long enough for loopback. Diagnostics are on so stderr can
// be compared.
TcpSettings SettingsFor(std::uint16_t port, int receiveTimeoutMs = 5000) {
    TcpSettings settings;
    settings.port = port;
    settings.receiveTimeoutMs = receiveTimeoutMs;
    settings.connectTimeoutMs = 2000;
    settings.sendTimeoutMs = 5000;
    settings.diagnostics = true;
    return settings;
}

// The chunk points into the caller's vector, which must outlive the send; its inline bytes are
// left as constructed.
TcpChunk PointerChunk(const PrinterCommand& bytes) {
    TcpChunk chunk;
    chunk.length = static_cast<std::int32_t>(bytes.size());
    chunk.data = bytes.data();
    return chunk;
}

// The bytes are copied into the chunk's own inline storage and data is left unset, so the chunk
// sends from its inline bytes.
TcpChunk InlineChunk(std::initializer_list<std::uint8_t> bytes) {
    TcpChunk chunk;
    std::copy(bytes.begin(), bytes.end(), chunk.inlineBytes);
    chunk.length = static_cast<std::int32_t>(bytes.size());
    return chunk;
}

TEST(TcpChannel, PrinterThatAnswersAndClosesEndsTheDrainAtOnce) {
    LoopbackPrinter printer(LoopbackPrinter::Behaviour::ReplyThenClose);
    const PrinterCommand command{0x12, 0x54};
    testing::internal::CaptureStderr();
    // A long receive time-out: only the printer's close can end the call early.
    const auto start = std::chrono::steady_clock::now();
    // With a 60 s receive time-out, only the printer closing can end the drain early, so elapsed
    // under 60 s shows the close was noticed. The stderr text shows the 4 reply bytes were counted
    // before the close.
    EXPECT_TRUE(SendTcpChunks(kLoopback, {PointerChunk(command)}, SettingsFor(printer.Port(), 60000)));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(diagnostics, "Bytes received: 4\nConnection closed\n");
    EXPECT_LT(elapsed, std::chrono::seconds(60));
    EXPECT_EQ(printer.WaitForBytes(), command);
}

TEST(TcpChannel, SilentPrinterEndsTheDrainAfterTheReceiveTimeoutAsSuccess) {
    LoopbackPrinter printer(LoopbackPrinter::Behaviour::StaySilent);
    const PrinterCommand command{0x1F, 0x73, 0x02};
    testing::internal::CaptureStderr();
    // A printer that never answers ends the drain through recv failing with ETIMEDOUT after 150
    // ms, and that still counts as success; the diagnostic prints the errno number.
    EXPECT_TRUE(SendTcpChunks(kLoopback, {PointerChunk(command)}, SettingsFor(printer.Port(), 150)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "recv failed with error: " + std::to_string(ETIMEDOUT) + "\n");
    EXPECT_EQ(printer.WaitForBytes(), command);
}

TEST(TcpChannel, DiagnosticsAreQuietUnlessAskedFor) {
    LoopbackPrinter printer(LoopbackPrinter::Behaviour::ReplyThenClose);
    TcpSettings settings = SettingsFor(printer.Port());
    settings.diagnostics = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(SendTcpChunks(kLoopback, {InlineChunk({0x01})}, settings));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TcpChannel, RefusedConnectionFailsWithTheReason) {
    RefusingPort port;
    std::string reason;
    // On failure the reason is the strerror text of the socket error.
    EXPECT_FALSE(SendTcpChunks(kLoopback, {InlineChunk({0x01})}, SettingsFor(port.Port()), reason));
    EXPECT_EQ(reason, std::strerror(ECONNREFUSED));
}

TEST(TcpChannel, AddressThatIsNotDottedIpv4FailsWithoutConnecting) {
    LoopbackPrinter printer;
    // 0.0.0.0 would reach this machine on Linux; it names no printer.
    for (const char* address : {"300.1.1.1", "abc", "", "127.0.0", "127.0.0.1 ", "0x7f.0.0.1", "0.0.0.0"}) {
        std::string reason;
        EXPECT_FALSE(SendTcpChunks(address, {InlineChunk({0x01})}, SettingsFor(printer.Port()), reason)) << address;
        EXPECT_FALSE(reason.empty()) << address;
    }
    // Let any stray connection arrive before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(printer.ConnectionCount(), 0u);
}

TEST(TcpChannel, ChunkLengthsOutsideTheChunkAreRefusedBeforeConnecting) {
    LoopbackPrinter printer;
    TcpChunk tooLong;
    tooLong.length = kTcpChunkInlineSize + 1;  // inline bytes end at 1024
    TcpChunk negative = InlineChunk({0x01});
    negative.length = -1;
    // Both lengths, one past the inline size and negative, are refused before any connection is
    // made.
    for (const TcpChunk& chunk : {tooLong, negative}) {
        std::string reason;
        EXPECT_FALSE(SendTcpChunks(kLoopback, {chunk}, SettingsFor(printer.Port()), reason)) << chunk.length;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(printer.ConnectionCount(), 0u);
}

TEST(TcpChannel, SlowReaderStillGetsEveryByteOfALargeChunk) {
    LoopbackPrinter printer(LoopbackPrinter::Behaviour::ReadSlowly);
    // 4 MiB of random bytes from a fixed seed, so the run repeats exactly; a slow reader forces
    // many partial sends. The inline chunk is sent first, so the first two bytes received are AA
    // BB.
    PrinterCommand image(4 << 20);
    std::mt19937 random(7);
    for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
    EXPECT_TRUE(
        SendTcpChunks(kLoopback, {InlineChunk({0xAA, 0xBB}), PointerChunk(image)}, SettingsFor(printer.Port(), 2000)));
    const PrinterCommand received = printer.WaitForBytes(std::chrono::seconds(30));
    ASSERT_EQ(received.size(), image.size() + 2);
    EXPECT_EQ(received[0], 0xAA);
    EXPECT_EQ(received[1], 0xBB);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), received.begin() + 2)) << "bytes differ";
}

TEST(TcpChannel, ZeroChunksConnectsShutsTheSendingSideAndDrains) {
    LoopbackPrinter printer(LoopbackPrinter::Behaviour::ReplyThenClose);
    testing::internal::CaptureStderr();
    // An empty chunk list still connects, shuts the sending side and drains the reply; the single
    // connection carries no bytes.
    EXPECT_TRUE(SendTcpChunks(kLoopback, {}, SettingsFor(printer.Port())));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bytes received: 4\nConnection closed\n");
    const auto connections = printer.WaitForConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_TRUE(connections[0].empty());
}

TEST(TcpChannel, InlineChunksSendTheirBytesAndPointerChunksIgnoreThem) {
    LoopbackPrinter printer;
    TcpChunk inlineChunk = InlineChunk({0x1F, 0x74, 0x01, 0xEE});
    // Only the first three inline bytes are sent. The default chunk adds nothing, and the pointer
    // chunk sends from data, ignoring its inline bytes filled with FF, so the wire shows 1F 74 01
    // 0A 0B.
    inlineChunk.length = 3;  // the fourth inline byte is not sent
    const PrinterCommand pointed{0x0A, 0x0B};
    TcpChunk pointerChunk = PointerChunk(pointed);
    std::fill(std::begin(pointerChunk.inlineBytes), std::end(pointerChunk.inlineBytes), 0xFF);
    TcpChunk empty;
    EXPECT_TRUE(SendTcpChunks(kLoopback, {inlineChunk, empty, pointerChunk}, SettingsFor(printer.Port())));
    EXPECT_EQ(ToHex(printer.WaitForBytes()), "1F 74 01 0A 0B");
}

TEST(TcpChannel, PeerThatClosesWithoutReadingIsAFailureNotASignal) {
    // Accepts, then closes at once with unread data: the client's sends meet a reset.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads back which one.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::thread closer([listener] {
        int fd = accept(listener, nullptr, nullptr);
        if (fd >= 0) close(fd);
    });
    // 8 MiB is more than the socket buffers hold, so later sends meet the reset. The call must
    // return false with a reason rather than the process ending on a signal.
    const PrinterCommand image(8 << 20, 0x55);
    std::string reason;
    EXPECT_FALSE(SendTcpChunks(kLoopback, {PointerChunk(image)}, SettingsFor(ntohs(address.sin_port)), reason));
    EXPECT_FALSE(reason.empty());
    closer.join();
    close(listener);
}

TEST(TcpChannel, ConnectionThatIsNeverAnsweredTimesOut) {
    // A listener whose accept queue is full drops further connection attempts,
    // as a black-holed address would.
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Backlog 0 and four non-blocking connects fill the accept queue. After the 100 ms pause,
    // further attempts go unanswered, and the 300 ms connect time-out ends the call with
    // ETIMEDOUT.
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TcpSettings settings = SettingsFor(ntohs(address.sin_port));
    settings.connectTimeoutMs = 300;
    std::string reason;
    EXPECT_FALSE(SendTcpChunks(kLoopback, {InlineChunk({0x01})}, settings, reason));
    EXPECT_EQ(reason, std::strerror(ETIMEDOUT));
    for (int fd : fillers) close(fd);
    close(listener);
}

TEST(SendOverEthernet, ReportsSuccessOnlyWhenAskedAndFailureWithTheReason) {
    {
        LoopbackPrinter printer;
        const PrinterCommand command{0x12, 0x54};
        const Outcome outcome = SendOverEthernet(kLoopback, SettingsFor(printer.Port()), command, true);
        EXPECT_TRUE(outcome.ok());
        ASSERT_TRUE(outcome.notice().has_value());
        EXPECT_EQ(outcome.notice()->Text(), "Set success");
        EXPECT_EQ(outcome.notice()->caption, Caption::Success);
        EXPECT_EQ(printer.WaitForBytes(), command);
    }
    {
        LoopbackPrinter printer;
        const Outcome outcome = SendOverEthernet(kLoopback, SettingsFor(printer.Port()), PrinterCommand{0x01}, false);
        EXPECT_TRUE(outcome.ok());
        EXPECT_FALSE(outcome.notice().has_value());
    }
    {
        RefusingPort port;
        const Outcome outcome = SendOverEthernet(kLoopback, SettingsFor(port.Port()), PrinterCommand{0x01}, false);
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.notice().has_value());
        EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_SET_FAIL");
        EXPECT_EQ(outcome.notice()->Text(), "Set fail");
        EXPECT_EQ(outcome.notice()->caption, Caption::Error);
        EXPECT_EQ(outcome.notice()->detail, std::strerror(ECONNREFUSED));
    }
    {
        const Outcome outcome = SendOverEthernet("300.1.1.1", {}, PrinterCommand{0x01}, true);
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.notice()->Text(), "Set fail");
    }
}

}  // namespace
}  // namespace kelvad
