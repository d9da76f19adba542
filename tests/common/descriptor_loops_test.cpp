// WriteAll and ReadAllUpTo against real pipes: interrupted and partial
// transfers are continued, never reported as done early, and a descriptor that
// cannot go on (full and non-blocking, closed, endless) is reported as such.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "common/file_descriptor.h"

namespace kelvad {
namespace {

std::atomic<int> interruptions{0};

void CountInterruption(int) {
    interruptions.fetch_add(1);
}

// SIGUSR1 without SA_RESTART for the test's life: a blocked read or write it
// hits ends early, with EINTR or with part of its bytes.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = CountInterruption;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previous_);
        interruptions = 0;
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &previous_, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

private:
    struct sigaction previous_ {};
};

// A pipe whose ends close with it; `capacity` shrinks its buffer.
struct Pipe {
    explicit Pipe(int flags = 0, int capacity = 0) {
        if (pipe2(fds, O_CLOEXEC | flags) != 0) ADD_FAILURE() << "pipe2";
        if (capacity > 0) fcntl(fds[1], F_SETPIPE_SZ, capacity);
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead() {
        if (fds[0] >= 0) close(fds[0]);
        fds[0] = -1;
    }
    void CloseWrite() {
        if (fds[1] >= 0) close(fds[1]);
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
};

std::string Pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 7 % 251);
    return text;
}

TEST(WriteAll, ContinuesPartialAndInterruptedWritesUntilAllIsOut) {
    InterruptingSignal signal;
    Pipe pipe(0, 4096);
    const std::string data = Pattern(1 << 20);
    std::atomic<int> result{-1};
    std::thread writer([&] {
        result = WriteAll(pipe.fds[1], data.data(), data.size());
        pipe.CloseWrite();
    });
    // The pipe holds one page: the writer waits on it all the time, and a
    // signal then ends its write part of the way, or before any byte once the
    // next write finds the pipe full.
    std::string received;
    char buffer[1000];
    for (;;) {
        pthread_kill(writer.native_handle(), SIGUSR1);
        const ssize_t n = read(pipe.fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    writer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(received.size(), data.size());
    EXPECT_TRUE(received == data);
    EXPECT_GT(interruptions, 0);
}

TEST(WriteAll, ReportsWhatStopsItWithoutClaimingTheRest) {
    signal(SIGPIPE, SIG_IGN);
    const std::string data = Pattern(1 << 20);
    {
        // A non-blocking pipe that fills: EAGAIN, and what went in is the start.
        Pipe full(O_NONBLOCK, 4096);
        EXPECT_EQ(WriteAll(full.fds[1], data.data(), data.size()), EAGAIN);
        std::string in(8192, '\0');
        const ssize_t n = read(full.fds[0], in.data(), in.size());
        ASSERT_GT(n, 0);
        EXPECT_TRUE(in.substr(0, static_cast<std::size_t>(n)) == data.substr(0, static_cast<std::size_t>(n)));
    }
    {
        Pipe unread;
        unread.CloseRead();
        EXPECT_EQ(WriteAll(unread.fds[1], data.data(), 10), EPIPE);
    }
    EXPECT_EQ(WriteAll(-1, data.data(), 10), EBADF);
    EXPECT_EQ(WriteAll(-1, data.data(), 0), 0);
}

TEST(ReadAllUpTo, ReadsShortAndInterruptedReadsToTheEnd) {
    InterruptingSignal signal;
    Pipe pipe;
    std::string got;
    std::atomic<int> result{-1};
    std::thread reader([&] { result = ReadAllUpTo(pipe.fds[0], 1 << 20, got); });
    // Small pieces, so every read is short; the signal finds the reader
    // waiting on an empty pipe between them.
    const std::string data = Pattern(7 * 300);
    for (std::size_t at = 0; at < data.size(); at += 7) {
        pthread_kill(reader.native_handle(), SIGUSR1);
        ASSERT_EQ(write(pipe.fds[1], data.data() + at, 7), 7);
    }
    pipe.CloseWrite();
    reader.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(got, data);
    EXPECT_GT(interruptions, 0);
}

TEST(ReadAllUpTo, StopsAtItsBoundAndOnDescriptorsThatCannotBeRead) {
    const int zero = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zero, 0);
    std::string endless;
    EXPECT_EQ(ReadAllUpTo(zero, 100000, endless), EFBIG);
    EXPECT_GT(endless.size(), 100000u);
    EXPECT_LE(endless.size(), 100000u + 16384u);
    close(zero);

    {
        // Exactly the bound is still whole.
        Pipe pipe;
        const std::string data = Pattern(5000);
        ASSERT_EQ(write(pipe.fds[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
        pipe.CloseWrite();
        std::string got;
        EXPECT_EQ(ReadAllUpTo(pipe.fds[0], 5000, got), 0);
        EXPECT_EQ(got, data);
    }
    {
        Pipe empty(O_NONBLOCK);
        std::string got;
        EXPECT_EQ(ReadAllUpTo(empty.fds[0], 100, got), EAGAIN);
    }
    std::string none;
    EXPECT_EQ(ReadAllUpTo(-1, 100, none), EBADF);
}

}  // namespace
}  // namespace kelvad
