// libcups is opened when a print queue is first listed or used, never linked:
// the built programs name no libcups, and on a machine without it the tool
// lists no queue and says why, fails a queue send with the reason, and reaches
// every other link as before.

#include <gtest/gtest.h>

#include <string>

#include "cli/cli_runner.h"
#include "common/bytes.h"
#include "link/cups_library.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/run_program.h"

namespace kelvad {
namespace {

std::string Program(const char* name) {
    return std::string(KELVAD_BIN_DIR) + "/" + name;
}

TEST(WithoutLibcups, NoProgramNamesLibcupsAmongItsLibraries) {
    // fuzz_bmp_reader_replay links the core library alone: what the core
    // brings onto a link line shows there.
    for (const char* name : {"kelvad-printer", "kelvad-printer-tool", "kelvad-printer-sim", "fuzz_bmp_reader_replay"}) {
        const test::ProgramRun run = test::RunProgram({"/usr/bin/readelf", "--dynamic", Program(name)});
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_NE(run.out.find("(NEEDED)"), std::string::npos) << name << " is no dynamic program";
        EXPECT_EQ(run.out.find("libcups"), std::string::npos) << name << ":\n" << run.out;
    }
}

TEST(WithoutLibcups, QueuesAreMissingWithTheReasonWhileOtherLinksWork) {
    const std::vector<std::string> noLibcups{std::string(kCupsLibraryVariable) + "=libkelvad-no-cups.so.2"};
    const std::string reason =
        "Print queues cannot be used: the CUPS library (libcups) could not be loaded (libkelvad-no-cups.so.2: ";

    const test::ProgramRun ports = test::RunProgram({Program("kelvad-printer"), "ports"}, noLibcups);
    EXPECT_EQ(ports.status, cli::kExitSuccess) << ports.err;
    EXPECT_NE(ports.out.find("Printer Driver:\n  (none)\n"), std::string::npos) << ports.out;
    EXPECT_NE(ports.out.find("Port:\n"), std::string::npos) << ports.out;
    EXPECT_EQ(ports.err.rfind("kelvad-printer: " + reason, 0), 0u) << ports.err;

    const test::ProgramRun queueSend =
        test::RunProgram({Program("kelvad-printer"), "--link", "cups:receipts", "raw", "1B 40"}, noLibcups);
    EXPECT_EQ(queueSend.status, cli::kExitFailure);
    EXPECT_NE(queueSend.err.find("kelvad-printer: Open printer fail: " + reason), std::string::npos) << queueSend.err;

    test::LoopbackPrinter printer;
    const test::ProgramRun tcpSend = test::RunProgram(
        {Program("kelvad-printer"), "--link", "tcp://127.0.0.1:" + std::to_string(printer.Port()), "raw", "1F 74 03"},
        noLibcups);
    EXPECT_EQ(tcpSend.status, cli::kExitSuccess) << tcpSend.err;
    EXPECT_EQ(ToHex(printer.WaitForBytes()), "1F 74 03");

    const test::ProgramRun dryRun = test::RunProgram({Program("kelvad-printer"), "--dry-run", "base"}, noLibcups);
    EXPECT_EQ(dryRun.status, cli::kExitSuccess) << dryRun.err;
    EXPECT_EQ(dryRun.out.rfind("1F 73 02 ", 0), 0u) << dryRun.out;
    EXPECT_EQ(dryRun.err, "");
}

}  // namespace
}  // namespace kelvad
