// `--link usb` finds the plugged-in printer on its own and writes to it.

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <sstream>

#include "cli/cli_runner.h"
#include "common/bytes.h"
#include "tests/support/prerequisite.h"
#include "tests/support/umockdev_machine.h"

namespace kelvad {
namespace {

// Runs the tool in-process with empty standard input; only its status and error text are returned.
int RunTool(const std::vector<std::string>& arguments, std::string& err) {
    std::istringstream in;
    std::ostringstream out, errors;
    cli::CliEnvironment env{in, out, errors, std::nullopt};
    const int status = cli::RunCli(arguments, cli::CommandTable(), env);
    err = errors.str();
    return status;
}

// Returns early, with fewer bytes than asked, when 2 s pass without data or the read reports end
// or error.
PrinterCommand Receive(int fd, std::size_t size) {
    PrinterCommand received;
    std::uint8_t buffer[256];
    while (received.size() < size) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 2000) != 1) break;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        received.insert(received.end(), buffer, buffer + n);
    }
    return received;
}

TEST(UsbLink, FindsThePluggedInPrinterAndWritesToIt) {
    // Skipped unless the test runs under umockdev-wrapper.
    KELVAD_REQUIRE(test::InEmulatedMachine(), "must run under umockdev-wrapper");
    test::EmulatedMachine machine;
    std::string err;
    // With nothing plugged in, --link usb must fail with status 1 and say why.
    EXPECT_EQ(RunTool({"--link", "usb", "selftest"}, err), 1) << "no printer is plugged in yet";
    EXPECT_FALSE(err.empty());

    // A printer with these USB ids appears at port "1-1".
    auto printer = machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
    // The test's end of the emulated device node, where the bytes the tool writes arrive.
    const int device = machine.MasterFd(printer.devnode);
    ASSERT_GE(device, 0);
    ASSERT_EQ(RunTool({"--link", "usb", "raw", "1F 42 01"}, err), 0) << err;
    EXPECT_EQ(ToHex(Receive(device, 3)), "1F 42 01");
}

}  // namespace
}  // namespace kelvad
