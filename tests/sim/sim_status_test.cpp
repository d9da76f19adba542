// The virtual printer's status answers, read back as a point-of-sale program
// reads them: one request, one byte at once, on the TCP connection or the
// serial pty it came on. Also: every line names its connection, and a line
// without its end is shown once the sender goes quiet.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/sim/sim_process.h"

namespace kelvad::test {
namespace {

// Generous: a loaded machine may be slow, and a missing answer fails anyway.
constexpr int kAnswerWaitMs = 5000;

int Connect(const std::string& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Writes the request and reads one answer byte; -1 when none came in time.
int Ask(int fd, const std::string& request) {
    if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return -1;
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, kAnswerWaitMs) != 1) return -1;
    std::uint8_t byte = 0;
    return read(fd, &byte, 1) == 1 ? byte : -1;
}

const std::string kPrinter("\x10\x04\x01", 3), kOfflineCause("\x10\x04\x02", 3), kErrorCause("\x10\x04\x03", 3),
    kPaperSensor("\x10\x04\x04", 3), kTransmitPaper("\x1D\x72\x01", 3), kTransmitDrawer("\x1D\x72\x02", 3);

struct StatusRow {
    std::vector<std::string> options;
    std::vector<int> answers;  // printer, offline cause, error cause, paper sensor, GS r 1, GS r 2
};

TEST(SimStatus, EachConditionAnswersWithTheStandardBits) {
    const StatusRow rows[] = {
        {{}, {0x12, 0x12, 0x12, 0x12, 0x00, 0x00}},
        {{"--paper-out"}, {0x1A, 0x32, 0x12, 0x72, 0x0C, 0x00}},
        {{"--paper-near-end"}, {0x12, 0x12, 0x12, 0x1E, 0x03, 0x00}},
        {{"--cover-open"}, {0x1A, 0x16, 0x12, 0x12, 0x00, 0x00}},
        {{"--offline"}, {0x1A, 0x12, 0x12, 0x12, 0x00, 0x00}},
    };
    for (const StatusRow& row : rows) {
        std::vector<std::string> arguments = {"--port", "0", "--no-search"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        SimProcess sim(arguments);
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        ASSERT_FALSE(port.empty());
        const int fd = Connect(port);
        ASSERT_GE(fd, 0);
        std::vector<int> answers;
        for (const std::string* request :
             {&kPrinter, &kOfflineCause, &kErrorCause, &kPaperSensor, &kTransmitPaper, &kTransmitDrawer})
            answers.push_back(Ask(fd, *request));
        close(fd);
        EXPECT_EQ(answers, row.answers) << (row.options.empty() ? "ready" : row.options[0]);
    }
}

TEST(SimStatus, TheSerialPtyAnswersToo) {
    SimProcess sim({"--port", "0", "--no-search", "--pty", "--paper-near-end"});
    const std::string pty = sim.WaitFor("Serial: (/dev/\\S+)");
    ASSERT_FALSE(pty.empty());
    const int fd = open(pty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    EXPECT_EQ(Ask(fd, kPaperSensor), 0x1E);
    EXPECT_EQ(Ask(fd, kPrinter), 0x12);
    close(fd);
    EXPECT_FALSE(sim.WaitFor("^serial: Status answer 1E \\(online, paper near its end, cover closed\\)$").empty());
}

TEST(SimStatus, SignalsChangeTheConditionWhileItRuns) {
    SimProcess sim({"--port", "0", "--no-search"});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());
    sim.Signal(SIGUSR1);
    EXPECT_FALSE(sim.WaitFor("^Status: online, paper near its end, cover closed$").empty());
    sim.Signal(SIGUSR1);
    EXPECT_FALSE(sim.WaitFor("^Status: offline, paper out, cover closed$").empty());
    sim.Signal(SIGUSR2);
    EXPECT_FALSE(sim.WaitFor("^Status: offline, paper out, cover open$").empty());
    const int fd = Connect(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Ask(fd, kPaperSensor), 0x7E);
    EXPECT_EQ(Ask(fd, kOfflineCause), 0x36);
    close(fd);
    sim.Signal(SIGUSR1);
    sim.Signal(SIGUSR2);
    EXPECT_FALSE(sim.WaitFor("^Status: online, paper adequate, cover closed$").empty());
}

TEST(SimStatus, LinesNameTheirConnectionAndComeWithoutALineEnd) {
    SimProcess sim({"--port", "0", "--no-search"});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());
    const int first = Connect(port);
    ASSERT_GE(first, 0);
    ASSERT_FALSE(sim.WaitFor("TCP: connection from").empty());
    const int second = Connect(port);
    ASSERT_GE(second, 0);
    ASSERT_FALSE(sim.WaitFor("TCP: connection from").empty());
    // Both stay open: the text shows because the senders went quiet.
    ASSERT_EQ(write(second, "Total", 5), 5);
    EXPECT_FALSE(sim.WaitFor("^tcp#2 127\\.0\\.0\\.1:\\d+: Text: \"Total\"$").empty());
    ASSERT_EQ(write(first, "\x1B\x45\x01Qty\x00", 7), 7);
    EXPECT_FALSE(sim.WaitFor("^tcp#1 127\\.0\\.0\\.1:\\d+: Bold on$").empty());
    EXPECT_FALSE(sim.WaitFor("^tcp#1 127\\.0\\.0\\.1:\\d+: Text: \"Qty\"$").empty());
    EXPECT_FALSE(sim.WaitFor("^tcp#1 127\\.0\\.0\\.1:\\d+: Unknown bytes at offset 6: 00$").empty());
    close(first);
    close(second);
}

}  // namespace
}  // namespace kelvad::test
