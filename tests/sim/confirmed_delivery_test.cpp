// Success means the printer has every byte: the virtual printer resets the
// connection part-way, reads slowly, or the firmware file changes during the
// send, and the tool must never report what the printer did not take.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/transfer.h"
#include "download/firmware_file.h"
#include "link/send_job.h"
#include "tests/sim/sim_process.h"
#include "tests/support/run_program.h"

namespace kelvad::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ProgramRun Cli(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    arguments.insert(arguments.begin(), std::string(KELVAD_BIN_DIR) + "/kelvad-printer");
    return RunProgram(arguments, environment, std::chrono::seconds(60));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint64_t SizeOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// A firmware image of `size` bytes whose length field is right, its other
// bytes from `seed`.
std::string FirmwareImage(std::size_t size, unsigned seed) {
    std::string image(size, '\0');
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>(i * seed + (i >> 9));
    for (int i = 0; i < 4; ++i) image[4 + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
    return image;
}

std::string FirmwareHead(std::size_t size) {
    return {'\x1F', '\x75', static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
            static_cast<char>(size)};
}

// A 24-bit bitmap of a few dots, for the logo commands.
void WriteBmp(const fs::path& path, int width, int height) {
    const int rowSize = (width * 3 + 3) / 4 * 4;
    std::string bytes(static_cast<std::size_t>(54 + rowSize * height), '\0');
    auto put = [&](int at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(at + i)] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (std::size_t i = 54; i < bytes.size(); i += 7) bytes[i] = '\x40';
    std::ofstream(path, std::ios::binary) << bytes;
}

class ConfirmedDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::path(KELVAD_TEST_OUTPUT_DIR) / "sim" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    fs::path folder_;
};

// A free loopback UDP port for the search of one test (bound, then released).
std::string FreePort(int type) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return std::to_string(ntohs(address.sin_port));
}

// Every command of the tool, and the profile apply, against a printer that
// resets the connection after N bytes (N from the first byte to well past the
// headers): each reports a failure and exits non-zero. Without the reset
// every one of them succeeds, so the table cannot pass by failing everything.
TEST_F(ConfirmedDelivery, EveryCommandFailsWhenThePrinterResetsPartWay) {
    const std::string firmware = (folder_ / "update.bin").string();
    std::ofstream(firmware, std::ios::binary) << FirmwareImage(4096, 7);
    WriteBmp(folder_ / "a.bmp", 40, 24);
    WriteBmp(folder_ / "b.bmp", 16, 8);
    const std::string pin = (folder_ / "pin").string();
    std::ofstream(pin) << "1234\n";
    const std::string profile = (folder_ / "shop.profile").string();
    std::ofstream(profile) << "[base]\ncode-page = CP850\n[heat-time]\nheat-time = 500\n[sequence]\ncode = \"B7\"\n";

    struct Command {
        std::vector<std::string> arguments;
        bool search = false;  // found by the network search (the printer's own address)
        std::size_t bytes = 0;
    };
    std::vector<Command> commands = {
        {{"raw", "1B 40 1F 42 00 0A"}},
        {{"selftest"}},
        {{"base"}},
        {{"heattime", "500"}},
        {{"barcode2d", "on"}},
        {{"blackmark", "length", "300"}},
        {{"vxm", "name", "--device-name", "AB", "--pin-file", pin}},
        {{"net", "mac", "--mac", "0.26.255.1.2.3"}},
        {{"wifi", "--ssid", "Shop", "--security", "open"}},
        {{"serial"}},
        {{"emulation", "speed", "200mm/s"}},
        {{"sequence", "--code", "7", "--number", "258"}},
        {{"firmware", firmware}},
        {{"logos", (folder_ / "a.bmp").string(), (folder_ / "b.bmp").string()}},
        {{"reboot", "--printer", "127.0.0.1", "--timeout", "1", "--local", "127.0.0.1"}, true, 2},
        {{"apply", profile}},
        {{"apply", profile, "--json"}},
    };
    for (Command& command : commands) {
        if (command.bytes != 0) continue;
        std::vector<std::string> dry = {"--dry-run"};
        dry.insert(dry.end(), command.arguments.begin(), command.arguments.end());
        const ProgramRun hex = Cli(dry);
        ASSERT_EQ(hex.status, 0) << command.arguments[0] << ": " << hex.err;
        // apply prints "page: hex" per page and sends each page on a
        // connection of its own: the first page is what a reset must cut.
        std::string hexText = hex.out.substr(0, hex.out.find('\n'));
        if (const auto colon = hexText.find(": "); colon != std::string::npos) hexText = hexText.substr(colon + 2);
        for (const char c : hexText) command.bytes += c == ' ' ? 0 : 1;
        command.bytes /= 2;
    }

    const std::string searchPort = FreePort(SOCK_DGRAM), replyPort = FreePort(SOCK_DGRAM);
    const std::string rawPort = FreePort(SOCK_STREAM);
    const std::vector<std::string> searchEnvironment = {
        "KELVAD_DISCOVERY_DESTINATION=127.0.0.1:" + searchPort, "KELVAD_DISCOVERY_SOURCE_PORT=0",
        "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + replyPort, "KELVAD_DISCOVERY_PRINTER_PORT=" + rawPort};

    // 0: no reset, every command succeeds.
    for (const std::size_t resetAfter : {0, 1, 2, 3, 5, 6, 7, 10, 40, 300, 4000}) {
        SCOPED_TRACE("reset after " + std::to_string(resetAfter));
        std::vector<std::string> options = {"--port", rawPort, "--search-port", searchPort, "--reply-port", replyPort};
        if (resetAfter > 0) options.insert(options.end(), {"--reset-after", std::to_string(resetAfter)});
        SimProcess sim(options);
        ASSERT_FALSE(sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:").empty());
        for (const Command& command : commands) {
            if (resetAfter >= command.bytes) continue;  // the printer takes it all before its reset
            SCOPED_TRACE(command.arguments[0] + " " + (command.arguments.size() > 1 ? command.arguments[1] : ""));
            std::vector<std::string> arguments;
            if (!command.search) arguments = {"--link", "tcp://127.0.0.1:" + rawPort};
            arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
            const ProgramRun run = Cli(arguments, command.search ? searchEnvironment : std::vector<std::string>{});
            const bool json = command.arguments.back() == "--json";
            if (resetAfter == 0) {
                EXPECT_EQ(run.status, 0) << run.err << run.out;
                continue;
            }
            EXPECT_NE(run.status, 0) << run.out;
            EXPECT_NE(run.err + run.out, "");
            if (json) {
                EXPECT_EQ(run.out.find("\"ok\": true"), std::string::npos) << run.out;
                EXPECT_NE(run.out.find("\"ok\": false"), std::string::npos) << run.out;
            }
        }
    }
}

// A reset part-way says how much of the send the printer took, with the
// link's own message.
TEST_F(ConfirmedDelivery, AResetSaysHowMuchThePrinterTook) {
    SimProcess sim({"--port", "0", "--no-search", "--reset-after", "4", "--slow-read", "4000"});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());
    const std::string firmware = (folder_ / "update.bin").string();
    std::ofstream(firmware, std::ios::binary) << FirmwareImage(64 * 1024, 5);
    const ProgramRun run = Cli({"--link", "tcp://127.0.0.1:" + port, "firmware", firmware});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("Set fail: the printer reset the connection after taking "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" of 65,542 bytes"), std::string::npos) << run.err;
}

// A printer that reads slowly: no report of the whole, and no success,
// before it has read every byte. Its record of what it read is compared with
// each report at the moment the report is made.
TEST_F(ConfirmedDelivery, ASlowPrinterIsReportedDoneOnlyOnceItHoldsEveryByte) {
    const fs::path record = folder_ / "received";
    SimProcess sim({"--port", "0", "--no-search", "--slow-read", "8000", "--record", record.string()});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());
    // A firmware download, which the printer takes as one stream: random
    // bytes would each become a line of its output, which nobody reads
    // while the send runs, and a printer blocked on its output reads nothing.
    const std::string image = FirmwareHead(20 * 1024) + FirmwareImage(20 * 1024, 3);
    TcpTarget target{"127.0.0.1", {}};
    target.settings.port = static_cast<std::uint16_t>(std::stoi(port));
    const SendJob job{target,
                      {SendPiece::Bytes(PrinterCommand(image.begin(), image.end()))},
                      true};
    const std::uint64_t total = image.size();
    std::uint64_t reportsOfTheWhole = 0, heldAtTheWhole = 0, lastReport = 0;
    bool fellBack = false;
    std::string taggedAhead;
    // The virtual printer's receive buffer when it reads slowly (it asks for
    // 4 KiB, the system doubles it).
    constexpr std::uint64_t kPrinterBuffer = 8 * 1024;
    const TransferControl control{[&](std::uint64_t taken, std::uint64_t reportedTotal) {
                                      EXPECT_EQ(reportedTotal, total);
                                      fellBack = fellBack || taken < lastReport;
                                      const std::uint64_t held = SizeOf(record);
                                      if (taken > held + kPrinterBuffer && taggedAhead.empty()) {
                                          taggedAhead = std::to_string(taken) + " reported while the printer read " +
                                                        std::to_string(held);
                                      }
                                      lastReport = taken;
                                      if (taken == total) {
                                          ++reportsOfTheWhole;
                                          heldAtTheWhole = SizeOf(record);
                                      }
                                  },
                                  nullptr};
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = RunSendJob(job, control);
    const std::uint64_t heldAtSuccess = SizeOf(record);
    ASSERT_TRUE(outcome.ok()) << (outcome.notice() ? outcome.notice()->detail : "");
    // Its record counts what it read; the rest of what it acknowledged waits
    // in its small receive buffer, never in this computer's send buffer.
    EXPECT_GE(heldAtSuccess + kPrinterBuffer, total);
    EXPECT_EQ(reportsOfTheWhole, 1u);
    EXPECT_GE(heldAtTheWhole + kPrinterBuffer, total);
    EXPECT_TRUE(taggedAhead.empty()) << taggedAhead;
    EXPECT_FALSE(fellBack);
    // The printer's pace, not the socket buffers', set the time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1000ms);
}

// A firmware file rewritten in place or cut short while the image streams
// out: the printer gets the image as it was checked, whole.
TEST_F(ConfirmedDelivery, AFirmwareFileChangedDuringTheSendReachesThePrinterAsChecked) {
    const std::size_t size = 96 * 1024;
    const std::string original = FirmwareImage(size, 11);
    for (const bool truncate : {false, true}) {
        SCOPED_TRACE(truncate ? "truncated" : "rewritten");
        const fs::path record = folder_ / (truncate ? "received-truncated" : "received-rewritten");
        const fs::path file = folder_ / "update.bin";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
        SimProcess sim({"--port", "0", "--no-search", "--slow-read", "40000", "--record", record.string()});
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        ASSERT_FALSE(port.empty());
        std::atomic<bool> changed{false};
        std::thread editor([&] {
            // Once the printer has some of the image, well before all of it.
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (SizeOf(record) < 8 * 1024 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(5ms);
            if (truncate) {
                fs::resize_file(file, 300);
            } else {
                std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << FirmwareImage(size, 13);
            }
            changed = true;
        });
        const ProgramRun run = Cli({"--link", "tcp://127.0.0.1:" + port, "firmware", file.string()});
        editor.join();
        ASSERT_TRUE(changed.load());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ReadFile(record) == FirmwareHead(size) + original) << "the printer got a mixed or partial image";
    }
}

}  // namespace
}  // namespace kelvad::test
