// The fleet runner against loopback printers: no more printers at once than
// asked for, every printer served in the end, results in the printers' order.

#include "fleet/fleet_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/support/loopback_printer.h"

namespace kelvad {
namespace {

TEST(FleetRunner, ServesNoMorePrintersAtOnceThanItsJobs) {
    // Printers that keep every connection open: each page then lasts the
    // whole time-out, so a printer of two pages is busy for at least two
    // seconds and its worker can take no other one before.
    constexpr std::size_t kPrinters = 5;
    constexpr std::size_t kJobs = 2;
    std::vector<std::unique_ptr<test::LoopbackPrinter>> printers;
    std::vector<FleetPrinter> fleet;
    for (std::size_t i = 0; i < kPrinters; ++i) {
        printers.push_back(std::make_unique<test::LoopbackPrinter>(test::LoopbackPrinter::Behaviour::StaySilent));
        TcpSettings tcp;
        tcp.port = printers.back()->Port();
        fleet.push_back({"printer " + std::to_string(i), TcpTarget{"127.0.0.1", tcp}});
    }
    const std::vector<ProfilePage> pages = {{"base", "PO_PRINTER_SET_DLG_BASE", {{0x1F, 0x74, 0x01}}},
                                            {"heat-time", "PO_PRINTER_SET_DLG_HEART_TIME", {{0x1F, 0x68}, {0x00}}}};
    const FleetOptions options{kJobs, std::chrono::milliseconds(1000)};

    std::vector<PrinterResult> results;
    std::thread run([&] { results = ApplyToFleet(fleet, pages, options, nullptr); });
    const auto started = std::chrono::steady_clock::now();
    std::size_t mostContacted = 0;
    while (std::chrono::steady_clock::now() - started < std::chrono::milliseconds(1900)) {
        std::size_t contacted = 0;
        for (const auto& printer : printers) contacted += printer->ConnectionCount() > 0;
        mostContacted = std::max(mostContacted, contacted);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.join();
    EXPECT_GE(mostContacted, 1u);
    EXPECT_LE(mostContacted, kJobs);

    ASSERT_EQ(results.size(), kPrinters);
    for (std::size_t i = 0; i < kPrinters; ++i) {
        EXPECT_EQ(results[i].printer, "printer " + std::to_string(i));
        EXPECT_TRUE(results[i].ok()) << results[i].failure->Text();
        EXPECT_EQ(results[i].pagesTaken, (std::vector<std::string>{"base", "heat-time"}));
        // Each page is one connection with its commands back to back.
        const auto connections = printers[i]->WaitForConnections(2);
        ASSERT_EQ(connections.size(), 2u);
        EXPECT_EQ(ToHex(connections[0]), "1F 74 01");
        EXPECT_EQ(ToHex(connections[1]), "1F 68 00");
    }
}

}  // namespace
}  // namespace kelvad
