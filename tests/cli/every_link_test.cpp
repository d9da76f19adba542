// One command line reaches the printer on every kind of link: the same `raw`
// command over a serial port (a pty), a parallel port (a named pipe) and a
// CUPS queue (a private scheduler). The USB link has its own test, which needs
// an emulated machine.

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/cli_runner.h"
#include "common/bytes.h"
#include "tests/support/prerequisite.h"
#include "tests/support/private_cupsd.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_machine_settings.h"

namespace kelvad {
namespace {

struct ToolRun {
    int status;
    std::string err;
};

ToolRun RunTool(const std::vector<std::string>& arguments) {
    std::istringstream in;
    std::ostringstream out, err;
    cli::CliEnvironment env{in, out, err, std::nullopt};
    const int status = cli::RunCli(arguments, cli::CommandTable(), env);
    return {status, err.str()};
}

TEST(EveryLink, SerialLinkAppliesItsLineSettingsAndDeliversTheBytes) {
    test::PtyPair port;
    KELVAD_REQUIRE(port.ok(), "needs a pseudo-terminal");
    ToolRun run = RunTool(
        {"--link", "serial:" + port.path() + "?baud=19200&parity=even&stop=2&flow=rtscts", "raw", "1F 42 01 00 0A FF"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ToHex(port.Read(6)), "1F 42 01 00 0A FF");
    const termios settings = port.Settings();
    EXPECT_EQ(cfgetospeed(&settings), B19200);
    EXPECT_TRUE(settings.c_cflag & CSTOPB);
    EXPECT_TRUE(settings.c_cflag & CRTSCTS);
}

TEST(EveryLink, ParallelLinkDeliversTheBytesToADeviceAndRefusesAFile) {
    test::TempMachineSettings settings;  // the write time-out comes from here, not from the machine's file
    // A named pipe stands in for the port; the test reads the printer's end.
    const std::string device = settings.folder() + "/lp0";
    ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
    const int printer = ::open(device.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(printer, 0);
    // The printer reads while the tool sends: the send succeeds only once
    // the printer has taken every byte.
    std::uint8_t bytes[16];
    ssize_t n = 0;
    std::thread reader([&] {
        pollfd entry{printer, POLLIN, 0};
        if (::poll(&entry, 1, 30000) > 0) n = ::read(printer, bytes, sizeof bytes);
    });
    ToolRun run = RunTool({"--link", "lp:" + device, "selftest"});
    reader.join();
    ::close(printer);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ToHex(ByteView(bytes, 2)), "12 54");

    // A regular file named as the port would be overwritten from its start.
    const std::string file = settings.folder() + "/notes.txt";
    std::ofstream(file) << "keep me";
    ToolRun refused = RunTool({"--link", "lp:" + file, "selftest"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              "kelvad-printer: Open lpt fail: " + file + " is not a device (a file is written with the file: link)\n");
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "keep me");
}

TEST(EveryLink, PrintQueueLinkMakesOneRawJob) {
    KELVAD_REQUIRE(test::PrivateCupsd::CanRun(), "needs root, cupsd and lpadmin for a private scheduler");
    test::PrivateCupsd cupsd;
    ASSERT_EQ(cupsd.failure(), "");
    ASSERT_EQ(cupsd.AddHeldRawQueue("kelvad_cli"), "");

    ToolRun run = RunTool({"--link", "cups:kelvad_cli", "raw", "1B 40 1F 42 00"});
    ASSERT_EQ(run.status, 0) << run.err;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "kelvad_cli", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(jobs[0].title, "Raw String");
    auto document = cupsd.SpooledDocument(jobs[0].id);
    cupsFreeJobs(count, jobs);
    ASSERT_TRUE(document);
    EXPECT_EQ(ToHex(*document), "1B 40 1F 42 00");

    ToolRun missing = RunTool({"--link", "cups:kelvad_missing", "selftest"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Open printer fail"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace kelvad
