// The progress line of a long send: its text, when it shows, and that the
// command line shows it only on a terminal and not with --quiet.

#include "cli/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/cli_runner.h"

namespace kelvad::cli {
namespace {

using namespace std::chrono_literals;

// Sizes below 1 KiB print in bytes, and larger ones print in binary units with one decimal. The
// percentage is a whole number: 3<<19 is 1.5 MiB, which is 2.34% of 64 MiB and prints as 2%. A
// total of 0 switches to the "sent" form.
TEST(ProgressLine, TextGivesBytesOfTheTotalAndThePercentage) {
    struct Case {
        std::uint64_t sent, total;
        const char* text;
    };
    const Case cases[] = {
        {0, 512, "0 B of 512 B (0%)"},
        {1023, 1 << 20, "1023 B of 1.0 MiB (0%)"},
        {3 << 19, 64ull << 20, "1.5 MiB of 64.0 MiB (2%)"},
        {64ull << 20, 64ull << 20, "64.0 MiB of 64.0 MiB (100%)"},
        {5ull << 30, 0, "5.0 GiB sent"},  // a pipe: no total
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressText(c.sent, c.total), c.text);
}

// Each Update gets its time as an argument, so the test sets every moment relative to start
// instead of waiting.
TEST(ProgressLine, ShowsOnlyAfterHalfASecondRedrawsAtAPaceAndClearsItself) {
    std::ostringstream terminal;
    const auto start = ProgressLine::Clock::now();
    {
        // With true the line may draw. Each drawing starts with \r and the erase-to-end-of-line
        // escape, so it overwrites the one before.
        ProgressLine line(terminal, true);
        line.Update(10, 100, start + 100ms);
        EXPECT_EQ(terminal.str(), "") << "a short send stays silent";
        line.Update(20, 100, start + 600ms);
        line.Update(30, 100, start + 650ms);  // too soon after the last one
        line.Update(40, 100, start + 800ms);
        line.Update(100, 100, start + 810ms);  // the end is always shown
        EXPECT_EQ(terminal.str(),
                  "\r\033[K20 B of 100 B (20%)\r\033[K40 B of 100 B (40%)\r\033[K100 B of 100 B (100%)");
    }
    // Leaving the scope destroys the line, and the output must then end with a final \r\033[K.
    EXPECT_EQ(terminal.str().substr(terminal.str().size() - 4), "\r\033[K") << "cleared at the end";

    std::ostringstream quiet;
    {
        // With false, Update writes nothing even two seconds in.
        ProgressLine line(quiet, false);
        line.Update(50, 100, start + 2s);
    }
    EXPECT_EQ(quiet.str(), "");
}

// A raw send of a file into a pipe that a slow printer drains for about a second.
std::string SendSlowly(const std::vector<std::string>& options, bool errIsTerminal) {
    const std::string dir = std::string(KELVAD_TEST_OUTPUT_DIR) + "/progress_line_test";
    std::filesystem::create_directories(dir);
    const std::string source = dir + "/image.bin", fifo = dir + "/printer";
    // 256 KiB of data, which is why the total shows as 256.0 KiB below.
    std::ofstream(source, std::ios::binary) << std::string(256 * 1024, 'x');
    std::filesystem::remove(fifo);
    if (::mkfifo(fifo.c_str(), 0600) != 0) return "no fifo";
    // Opening the read end without blocking lets this call return before any writer exists. The
    // reader takes at most 16 KiB every 80 ms, so 256 KiB needs about 16 reads, or some 1.3 s,
    // which is past the half-second before the line shows.
    const int printer = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        char buffer[16 * 1024];
        while (!stop) {
            while (::read(printer, buffer, sizeof buffer) > 0 && !stop) std::this_thread::sleep_for(80ms);
            std::this_thread::sleep_for(10ms);
        }
    });
    // The file link names the fifo, so the raw command writes into the pipe that the reader
    // drains.
    std::vector<std::string> arguments{"--link", "file:" + fifo};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"raw", "--file", source});
    std::istringstream in;
    std::ostringstream out, err;
    CliEnvironment env{in, out, err, std::nullopt};
    // errIsTerminal tells RunCli whether standard error counts as a terminal, and the test sets it
    // either way.
    env.errIsTerminal = errIsTerminal;
    const int status = RunCli(arguments, CommandTable(), env);
    // stop is set only after RunCli returns, so the pipe keeps draining for the whole send.
    stop = true;
    reader.join();
    ::close(printer);
    // The exit status goes in front of the error text, so one string comparison checks both.
    return "exit " + std::to_string(status) + ": " + err.str();
}

TEST(ProgressLine, TheCommandLineShowsItOnATerminalUnlessQuiet) {
    const std::string shown = SendSlowly({}, true);
    // On a terminal, a drawn line must follow right after "exit 0: ", the text must mention the
    // total, and the clearing escape must come last.
    EXPECT_EQ(shown.rfind("exit 0: \r\033[K", 0), 0u) << shown;
    EXPECT_NE(shown.find("of 256.0 KiB ("), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K");

    // With --quiet, or with an error stream that is not a terminal, the error output must stay
    // empty.
    EXPECT_EQ(SendSlowly({"--quiet"}, true), "exit 0: ");
    EXPECT_EQ(SendSlowly({}, false), "exit 0: ") << "never on a file or a pipe";
}

}  // namespace
}  // namespace kelvad::cli
