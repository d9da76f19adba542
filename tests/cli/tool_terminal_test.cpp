// The built kelvad-printer with a terminal (a pty) or a full disk on its
// standard streams.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "tests/support/pty_pair.h"

// The spawned tool gets the test's own environment through this.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using kelvad::test::PtyPair;

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The tool started with standard input, output and error on the given paths.
class Tool {
public:
    // Standard error always goes to a file under a directory named after the running test, so Err
    // and WaitForErr can read it while the tool runs.
    Tool(std::vector<std::string> arguments, const std::string& in, const std::string& out) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const auto dir = std::filesystem::path(KELVAD_TEST_OUTPUT_DIR) / "tool_terminal_test" / info->name();
        std::filesystem::create_directories(dir);
        errPath_ = (dir / "stderr").string();
        arguments.insert(arguments.begin(), std::string(KELVAD_BIN_DIR) + "/kelvad-printer");
        std::vector<char*> argv;
        // argv points into `arguments`, which lives until the end of the constructor, past the
        // posix_spawn call.
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened afresh, so the tool blocks on its terminal as it would on a user's.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // When the spawn fails, pid_ stays -1, so started() is false and the destructor does
        // nothing.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Tool() {
        // Only a child that has not been reaped by Wait is killed and then reaped here, so no test
        // leaves a running or zombie tool behind.
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    std::string Err() const { return ReadAll(errPath_); }

    // True once standard error holds `text`; gives up after 5 s.
    bool WaitForErr(const std::string& text) const {
        // Rereads the whole file every 20 ms until the text appears or the time is up.
        for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
            if (Err().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // The wait status, or nothing when the tool is still running after 5 s.
    std::optional<int> Wait() {
        // Once a status has been taken it is kept: the child is already reaped, so later calls
        // return it without calling waitpid again.
        for (auto end = std::chrono::steady_clock::now() + 5s; !status_ && std::chrono::steady_clock::now() < end;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            else
                std::this_thread::sleep_for(20ms);
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::string errPath_;
    std::optional<int> status_;
};

// A terminal as a user has it: line editing, echo and Ctrl-C.
void MakeInteractive(PtyPair& pty) {
    termios settings = pty.Settings();
    // Sets the flags on top of the pty's current settings so the tool's echo handling can be seen
    // from the test.
    settings.c_lflag |= ECHO | ICANON | ISIG;
    pty.SetSettings(settings);
}

bool Echoes(const PtyPair& pty) {
    // Reads the current settings, which the tool may have changed on the shared terminal.
    return (pty.Settings().c_lflag & ECHO) != 0;
}

// No key is given, so the tool asks for it on the terminal.
const std::vector<std::string> kWifi{"--dry-run", "wifi", "--ssid", "Shop", "--security", "wpa"};

TEST(ToolOnATerminal, TheKeyIsTypedWithoutEchoAndTheTerminalGetsItBack) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    MakeInteractive(pty);
    const std::string out =
        (std::filesystem::path(KELVAD_TEST_OUTPUT_DIR) / "tool_terminal_test" / "wifi.out").string();
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    Tool tool(kWifi, pty.path(), out);
    ASSERT_TRUE(tool.started());
    // Echo is only checked after the prompt shows, since the tool turns echo off just around its
    // prompt.
    ASSERT_TRUE(tool.WaitForErr("Key: ")) << tool.Err();
    EXPECT_FALSE(Echoes(pty));

    const std::string typed = "s3cret\n";
    // Writing to the master side is what typing at the terminal looks like to the tool.
    ASSERT_EQ(::write(pty.master(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    const auto status = tool.Wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << tool.Err();
    EXPECT_EQ(ReadAll(out), "1F 77 04 53 68 6F 70 02 01 06 73 33 63 72 65 74 00\n");
    // Up to 64 bytes of what the terminal showed, waiting at most 200 ms; the typed key must not
    // be among them.
    const auto shown = pty.Read(64, 200ms);
    EXPECT_EQ(std::string(shown.begin(), shown.end()).find("s3cret"), std::string::npos);
    EXPECT_TRUE(Echoes(pty));
}

// Ctrl-C (or any signal that ends the program) at the prompt must not leave
// the operator's terminal without echo.
TEST(ToolOnATerminal, LeavingAtThePromptGivesTheEchoBack) {
    // Each signal gets a fresh terminal and a fresh tool.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        MakeInteractive(pty);
        // No --pin-file is given, so the tool asks for the PIN at the terminal.
        std::vector<std::string> arguments{"--dry-run", "vxm", "name", "--device-name", "D"};
        Tool tool(arguments, pty.path(), "/dev/null");
        ASSERT_TRUE(tool.started());
        ASSERT_TRUE(tool.WaitForErr("PIN: ")) << tool.Err();
        EXPECT_FALSE(Echoes(pty)) << signal;
        ::kill(tool.pid(), signal);
        const auto status = tool.Wait();
        ASSERT_TRUE(status) << signal;
        // The tool must still end by the signal itself, not by a normal exit, after giving the
        // echo back.
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << signal;
        EXPECT_TRUE(Echoes(pty)) << signal;
    }
}

TEST(ToolOutput, ADryRunWhoseOutputIsLostFails) {
    // Writes to /dev/full fail with "No space left on device", so the dry run's output is lost.
    Tool tool({"--dry-run", "selftest"}, "/dev/null", "/dev/full");
    ASSERT_TRUE(tool.started());
    const auto status = tool.Wait();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << *status;
    EXPECT_EQ(tool.Err(), "kelvad-printer: cannot write to standard output: No space left on device\n");
}

}  // namespace
