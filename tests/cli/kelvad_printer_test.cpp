// The built kelvad-printer, run as a user runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/loopback_printer.h"
#include "tests/support/pty_pair.h"

// The process environment, copied for the spawned tool.
extern char** environ;

namespace {

// status stays -1 when the tool could not be started.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test gets its own folder under the build's test output folder, named after the test and
// created if missing.
std::string TestDirectory() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = std::string(KELVAD_TEST_OUTPUT_DIR) + "/kelvad_printer_test/" + info->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// The tool started with `arguments`, this environment without
// KELVAD_PRINTER_LINK plus `extraEnvironment`, standard input from `input`
// (closed when empty); Finish() waits for it.
class StartedTool {
public:
    StartedTool(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {},
                const std::string& input = "/dev/null") {
        // Tests run in parallel processes: each has its own output files.
        const std::string dir = TestDirectory();
        outPath_ = dir + "/stdout";
        errPath_ = dir + "/stderr";
        const std::string tool = std::string(KELVAD_BIN_DIR) + "/kelvad-printer";

        std::vector<std::string> argStrings{tool};
        argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv and envp point into argStrings and envStrings, which live until posix_spawn has
        // returned, so the pointers stay valid for the call.
        for (auto& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            // A KELVAD_PRINTER_LINK from the caller is dropped so only the test's own settings
            // choose a link; extraEnvironment is appended after it, so a test can still set one.
            if (std::string_view(*e).rfind("KELVAD_PRINTER_LINK=", 0) != 0) envStrings.emplace_back(*e);
        }
        envStrings.insert(envStrings.end(), extraEnvironment.begin(), extraEnvironment.end());
        std::vector<char*> envp;
        for (auto& e : envStrings) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // An empty input closes standard input in the child, so reading it fails with a bad
        // descriptor instead of reaching end of file.
        if (input.empty()) {
            posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        }
        // Standard output and error go to the per-test files, truncated at each start; Finish
        // reads them once the tool has exited.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // If the spawn fails pid_ is -1 and Finish returns the default ToolRun with status -1.
        if (posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A tool still running when the object goes, for example after a failed ASSERT, is killed and
    // reaped so no child is left behind.
    ~StartedTool() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Finish();
        }
    }

    pid_t pid() const { return pid_; }
    // The peak memory of the running tool, in KiB (VmHWM).
    long PeakKib() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            // The line reads like "VmHWM:    2048 kB": stol skips the spaces after the
            // six-character prefix and stops at the unit. -1 means no such line was found.
            if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
        }
        return -1;
    }
    ToolRun Finish() {
        ToolRun run;
        if (pid_ <= 0) return run;
        int status = 0;
        waitpid(pid_, &status, 0);
        // pid_ is cleared, so a second Finish or the destructor does nothing more.
        pid_ = -1;
        // A tool ended by a signal gets 128 plus the signal, as a shell shows it: SIGINT gives
        // 130.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadAll(outPath_);
        run.err = ReadAll(errPath_);
        return run;
    }

private:
    pid_t pid_ = -1;
    std::string outPath_, errPath_;
};

ToolRun RunTool(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {},
                const std::string& input = "/dev/null") {
    // Starts the tool and waits for it at once.
    return StartedTool(arguments, extraEnvironment, input).Finish();
}

std::string TcpLink(const kelvad::test::LoopbackPrinter& printer) {
    return "tcp://127.0.0.1:" + std::to_string(printer.Port());
}

TEST(KelvadPrinter, HelpAndVersion) {
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelvad-printer " KELVAD_VERSION "\n");

    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"Usage: kelvad-printer", "raw", "selftest", "ports", "--dry-run", "exit status"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const ToolRun rawHelp = RunTool({"raw", "--help"});
    EXPECT_EQ(rawHelp.status, 0);
    EXPECT_NE(rawHelp.out.find("--file PATH"), std::string::npos) << rawHelp.out;
}

TEST(KelvadPrinter, DryRunPrintsTheBytes) {
    struct Case {
        std::vector<std::string> arguments;
        const char* hex;
    };
    // Hex is taken spaced, with 0x prefixes and commas, or run together, and --dry-run may also
    // follow the command.
    const Case cases[] = {
        {{"--dry-run", "selftest"}, "12 54\n"},
        {{"--dry-run", "raw", "1F 73", "0x02,0xff", "00"}, "1F 73 02 FF 00\n"},
        {{"raw", "1b40", "--dry-run"}, "1B 40\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.hex);
        EXPECT_EQ(run.err, "");
    }
}

TEST(KelvadPrinter, BadHexIsAUsageError) {
    // A lone digit makes no whole byte: a usage error, status 2, with nothing printed.
    const ToolRun run = RunTool({"--dry-run", "raw", "1F", "7"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\"7\" is not hex bytes"), std::string::npos) << run.err;
}

TEST(KelvadPrinter, SendsOverTcpAndIsQuietOnSuccess) {
    kelvad::test::LoopbackPrinter printer(kelvad::test::LoopbackPrinter::Behaviour::ReplyThenClose);
    const ToolRun run = RunTool({"--link", TcpLink(printer), "raw", "1F 74 03"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(kelvad::ToHex(printer.WaitForBytes()), "1F 74 03");
}

TEST(KelvadPrinter, VerboseShowsTheDiagnosticsAndTheConfirmation) {
    kelvad::test::LoopbackPrinter printer(kelvad::test::LoopbackPrinter::Behaviour::ReplyThenClose);
    // The link comes from KELVAD_PRINTER_LINK this time instead of --link. With --verbose the
    // reply, the close and the confirmation go to standard error; the test before shows a success
    // prints nothing without it.
    const ToolRun run = RunTool({"selftest", "--verbose"}, {"KELVAD_PRINTER_LINK=" + TcpLink(printer)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Bytes received: 4\nConnection closed\nSet success\n");
    EXPECT_EQ(kelvad::ToHex(printer.WaitForBytes()), "12 54");
}

TEST(KelvadPrinter, RefusedTcpLinkSaysSetFail) {
    kelvad::test::RefusingPort port;
    // Nothing listens there: the system's refusal follows "Set fail" and the status is 1.
    const ToolRun run = RunTool({"--link", "tcp://127.0.0.1:" + std::to_string(port.Port()), "selftest"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvad-printer: Set fail: Connection refused\n");
}

TEST(KelvadPrinter, FileLinkAndRawFromAFile) {
    const std::string dir = TestDirectory();
    const std::string source = dir + "/source.bin", sink = dir + "/sink.bin";
    std::ofstream(source, std::ios::binary) << std::string("\x00\x1B\x40\xFF\n", 5);
    // The sink is removed first because the file: link adds to it: the two runs leave the source's
    // five bytes, NUL and newline unchanged, followed by the self-test's 12 54.
    std::filesystem::remove(sink);
    EXPECT_EQ(RunTool({"--link", "file:" + sink, "raw", "--file", source}).status, 0);
    EXPECT_EQ(RunTool({"--link", "file:" + sink, "selftest"}).status, 0);
    EXPECT_EQ(ReadAll(sink), std::string("\x00\x1B\x40\xFF\n\x12\x54", 7));

    const ToolRun missing = RunTool({"--link", "file:" + sink, "raw", "--file", dir + "/missing.bin"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
}

// What a mistaken or unreadable source gets: a message and an exit status,
// and nothing sent.
TEST(KelvadPrinter, AnEmptyCommandOrAnUnreadableSourceIsAnError) {
    const std::string dir = TestDirectory();
    const std::string sink = dir + "/sink.bin";
    struct Case {
        std::vector<std::string> arguments;
        std::string input;  // standard input; empty: closed
        int status;
        std::string message;
    };
    // An empty or prefix-only hex argument is a usage error (2); a directory, an empty standard
    // input (/dev/null) and a closed one are read failures (1).
    const Case cases[] = {
        {{"raw", ""}, "/dev/null", 2, "raw needs at least one byte"},
        {{"raw", "0x"}, "/dev/null", 2, "raw needs at least one byte"},
        {{"raw", "--file", dir}, "/dev/null", 1, "cannot read " + dir + ": Is a directory"},
        {{"raw", "--file", "-"}, "/dev/null", 1, "cannot read standard input: it is empty"},
        {{"raw", "--file", "-"}, "", 1, "cannot read standard input: Bad file descriptor"},
    };
    for (const Case& c : cases) {
        // A file: link is given every time, so any send would show up as the sink file.
        std::vector<std::string> arguments{"--link", "file:" + sink};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ToolRun run = RunTool(arguments, {}, c.input);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(sink)) << "nothing may be sent";
}

// Ctrl-C during a send to a port that takes nothing: the send stops through
// its close path, so the port is not left held exclusively; a second Ctrl-C
// may end the program at once, but releases the port first.
TEST(KelvadPrinter, CtrlCStopsAStalledSerialSendAndLeavesThePortAsFound) {
    for (int signals : {1, 2}) {
        SCOPED_TRACE(signals);
        kelvad::test::PtyPair port;
        ASSERT_TRUE(port.ok());
        // The pty is filled first so the tool's writes block, giving a stalled send to interrupt.
        port.FillUp();
        StartedTool tool({"--link", "serial:" + port.path() + "?baud=115200", "raw", "--file", "/dev/zero"});
        // The tool holds the port once it writes: only then is it surely past
        // its start-up (a slow start under the sanitizers took over 400 ms).
        const auto started = std::chrono::steady_clock::now();
        // TIOCGEXCL reports whether the terminal is in exclusive mode; polling every 20 ms for up
        // to 10 s waits until the tool has taken the port.
        for (int holding = 0; !holding && std::chrono::steady_clock::now() - started < std::chrono::seconds(10);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ioctl(port.slave(), TIOCGEXCL, &holding);
        }
        // A little more time so the tool is inside its blocked write when the signal comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto interrupted = std::chrono::steady_clock::now();
        for (int i = 0; i < signals; ++i) kill(tool.pid(), SIGINT);
        const ToolRun run = tool.Finish();
        // Whichever way it ends, the tool must be gone within a second of the signal.
        EXPECT_LT(std::chrono::steady_clock::now() - interrupted, std::chrono::seconds(1));
        // With two signals the tool may still end through the cancel (status 1) or be ended by the
        // second one (130); both must leave the port free.
        if (signals == 1 || run.status == 1) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, "kelvad-printer: Cancelled\n");
        } else {
            EXPECT_EQ(run.status, 128 + SIGINT);
        }
        int held = 0;
        ioctl(port.slave(), TIOCGEXCL, &held);
        EXPECT_EQ(held, 0) << "the port must not stay barred";

        // Draining what the stalled run left makes room, so the next run's two bytes are the ones
        // read back.
        port.Read(SIZE_MAX, std::chrono::milliseconds(100));
        const ToolRun next = RunTool({"--link", "serial:" + port.path(), "raw", "1B 40"});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(kelvad::ToHex(port.Read(2)), "1B 40");
    }
}

// /dev/zero never ends: the tool streams it through a bounded buffer until
// the operator stops it.
TEST(KelvadPrinter, RawFromAnEndlessFileStreamsInBoundedMemoryUntilCancelled) {
    const std::string fifo = TestDirectory() + "/printer";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    StartedTool tool({"--link", "file:" + fifo, "raw", "--file", "/dev/zero"});
    // Opening the read end of a FIFO waits for a writer, so the tool is running and writing once
    // this returns.
    const int printer = open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(printer, 0);
    std::vector<char> buffer(1 << 20);
    std::size_t received = 0;
    long earlyPeakKib = 0;
    // 96 MiB are read; the early peak is taken at 16 MiB, once the buffers are in use, and the
    // final one after the last read.
    while (received < (96u << 20)) {
        const ssize_t n = read(printer, buffer.data(), buffer.size());
        ASSERT_GT(n, 0);
        received += static_cast<std::size_t>(n);
        if (earlyPeakKib == 0 && received >= (16u << 20)) earlyPeakKib = tool.PeakKib();
    }
    const long peakKib = tool.PeakKib();
    kill(tool.pid(), SIGINT);
    // After SIGINT the pipe is drained until the tool closes it, so a write blocked on a full pipe
    // can return and the tool can exit.
    while (read(printer, buffer.data(), buffer.size()) > 0) {
    }
    close(printer);
    const ToolRun run = tool.Finish();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvad-printer: Cancelled\n");
    EXPECT_GT(earlyPeakKib, 0);
    // 80 MiB more streamed, next to no more memory.
    EXPECT_LT(peakKib - earlyPeakKib, 8 * 1024) << "memory grows with the file";
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own bookkeeping outweighs the tool's buffer
    // A cap on the tool's whole peak, besides its growth.
    EXPECT_LT(peakKib, 32 * 1024);
#endif
}

TEST(KelvadPrinter, APipeWhoseReaderWentAwayIsAFailureWithAMessage) {
    const std::string fifo = TestDirectory() + "/printer";
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    StartedTool tool({"--link", "file:" + fifo, "raw", "--file", "/dev/zero"});
    const int printer = open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(printer, 0);
    char some[4096];
    ASSERT_GT(read(printer, some, sizeof some), 0);
    // One read proves the tool is writing; closing the only read end makes its next write fail
    // with a broken pipe.
    close(printer);
    const ToolRun run = tool.Finish();
    // Status 1 rather than 141 (128 + SIGPIPE) shows the broken pipe became an error message;
    // rfind at 0 checks the message's start.
    EXPECT_EQ(run.status, 1) << "not ended by SIGPIPE";
    EXPECT_EQ(run.err.rfind("kelvad-printer: Set fail: " + fifo + ": Broken pipe", 0), 0u) << run.err;
}

}  // namespace
