// The command line against the virtual printer on loopback: what the tool
// sends is what the printer shows, stores and saves.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "settings/settings_profile.h"
#include "tests/sim/sim_process.h"
#include "tests/support/run_program.h"
#include "tests/support/stand_in_printer.h"

namespace kelvad::test {
namespace {

namespace fs = std::filesystem;

// Path of the command-line tool under test, inside the build's binary directory given by
// KELVAD_BIN_DIR.
std::string Tool() {
    return std::string(KELVAD_BIN_DIR) + "/kelvad-printer";
}

// Runs the tool with the given arguments after its own path and with extra environment entries,
// giving RunProgram a 20 second limit.
ProgramRun Cli(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    arguments.insert(arguments.begin(), Tool());
    return RunProgram(arguments, environment, std::chrono::seconds(20));
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, which is
// why some tests check for non-empty content before comparing two reads.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test its own folder, named after the test, under KELVAD_TEST_OUTPUT_DIR/sim.
class SimFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::path(KELVAD_TEST_OUTPUT_DIR) / "sim" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Wiped first so that records, state and saved files from an earlier run cannot satisfy
        // this run's checks.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    fs::path folder_;
};

// One command to send, placed after --link, and the description line the sim is expected to print
// for it.
struct Row {
    std::vector<std::string> arguments;
    std::string line;
};

TEST(SimEndToEnd, EachKindOfSettingsCommandReadsAsItsMeaning) {
    // Port 0 lets the system choose a free port; the sim prints the one it got, and the capture
    // group of WaitFor returns it.
    SimProcess sim({"--port", "0", "--no-search"});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(port.empty());
    const std::string link = "tcp://127.0.0.1:" + port;
    const Row rows[] = {
        {{"selftest"}, "Self test"},
        {{"base"},
         "Base settings: 19200 baud, no parity, code page CHINESE, Font-A, cutter on, buzzer on, cash drawer on, "
         "48 characters per line, density Normal, auto reprint off, buzzer after print off"},
        {{"blackmark", "length", "300"}, "Black mark length: 2400 dots (300 mm)"},
        {{"vxm", "name", "--device-name", "AB", "--pin-file", "PIN"}, "Device name \"AB\", PIN \"1234\""},
        {{"heattime", "500"}, "Heat time: 500 µs"},
        {{"barcode2d", "on"}, "2D barcode: on"},
        {{"net", "mac", "--mac", "0.26.255.1.2.3"}, "MAC address: 00:1A:FF:01:02:03"},
        {{"wifi", "--ssid", "Shop", "--security", "open"}, "Wi-Fi: SSID \"Shop\", security OPEN, mode STA"},
        {{"serial"}, "Serial interface: data 8 bits, parity None, stop 1 bit, handshake XON/XOFF"},
        {{"emulation", "speed", "200mm/s"}, "Print speed: 200mm/s"},
        {{"sequence", "--code", "7", "--number", "258"}, "Sequence number: code \"0007\", number 258"},
    };
    const std::string pinFile = std::string(KELVAD_TEST_OUTPUT_DIR) + "/sim-pin.txt";
    // The temporary stream is destroyed at the end of this statement, so the PIN file is flushed
    // and closed before any run reads it.
    std::ofstream(pinFile) << "1234\n";
    for (const Row& row : rows) {
        std::vector<std::string> arguments = {"--link", link};
        // The placeholder PIN is swapped for the PIN file's path, and the expected line shows the
        // file's content 1234 instead.
        for (const std::string& argument : row.arguments) arguments.push_back(argument == "PIN" ? pinFile : argument);
        const ProgramRun run = Cli(arguments);
        EXPECT_EQ(run.status, 0) << row.arguments[0] << ": " << run.err;
        // WaitFor consumes lines in order, so each row takes the first connection line printed
        // after the previous row's match. An extra or missing line shifts every later row.
        EXPECT_EQ(sim.WaitFor("^tcp#\\d+ [0-9.:]+: (.*)$"), row.line) << row.arguments[0];
    }
}

TEST(SimEndToEnd, TheSerialLinkIsAPty) {
    SimProcess sim({"--port", "0", "--no-search", "--pty"});
    // With --pty the sim prints the path of its pseudo-terminal, which the tool reaches through a
    // serial: link.
    const std::string pty = sim.WaitFor("Serial: (/dev/\\S+)");
    ASSERT_FALSE(pty.empty());
    const ProgramRun run = Cli({"--link", "serial:" + pty, "heattime", "800"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sim.WaitFor("^(serial: .*)$"), "serial: Heat time: 800 µs");
}

TEST_F(SimFolder, FileInputIsReadAndItsUnknownBytesShownWithTheirOffset) {
    const fs::path input = folder_ / "receipt.bin";
    // The explicit length 18 keeps the final zero byte, where the string would otherwise stop. Two
    // bytes shown as Initialise, ten of text and a newline come first, so the unknown pair starts
    // at offset 2 + 10 + 1 = 13.
    std::ofstream(input, std::ios::binary) << std::string("\x1B\x40Total 9.50\n\x1F\x99\x1D\x56\x00", 18);
    SimProcess sim({"--port", "0", "--no-search", "--input", input.string()});
    // The first wait may skip earlier lines until Init; each later wait takes the very next file:
    // line, so the five descriptions must come in this order.
    EXPECT_EQ(sim.WaitFor("^(file: Init.*)$"), "file: Initialise");
    EXPECT_EQ(sim.WaitFor("^(file: .*)$"), "file: Text: \"Total 9.50\"");
    EXPECT_EQ(sim.WaitFor("^(file: .*)$"), "file: Line feed");
    EXPECT_EQ(sim.WaitFor("^(file: .*)$"), "file: Unknown bytes at offset 13: 1F 99");
    EXPECT_EQ(sim.WaitFor("^(file: .*)$"), "file: Full cut");
}

TEST_F(SimFolder, DiscoverFindsItAndNetparamsChangesWhatItAnswers) {
    // Picked before starting the sim because both the sim's --reply-port and the tool's
    // environment need the same number.
    const std::uint16_t replyPort = FreeUdpPort();
    const fs::path state = folder_ / "state.json";
    SimProcess sim({"--port", "0", "--search-port", "0", "--reply-port", std::to_string(replyPort), "--mac",
                    "00:1A:FF:01:02:03", "--mask", "255.255.0.0", "--gateway", "10.1.0.1", "--state-file",
                    state.string()});
    const std::string tcpPort = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    const std::string searchPort = sim.WaitFor("answering on UDP 127\\.0\\.0\\.1:(\\d+)");
    ASSERT_FALSE(searchPort.empty());
    // These entries hand the tool the sim's search port, the reply port the sim answers to, and
    // the TCP port to use for found printers.
    const std::vector<std::string> environment = {
        "KELVAD_DISCOVERY_DESTINATION=127.0.0.1:" + searchPort, "KELVAD_DISCOVERY_SOURCE_PORT=0",
        "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + std::to_string(replyPort), "KELVAD_DISCOVERY_PRINTER_PORT=" + tcpPort};

    ProgramRun found = Cli({"discover", "--json", "--timeout", "1", "--local", "127.0.0.1"}, environment);
    ASSERT_EQ(found.status, 0) << found.err;
    // The discovered record must carry the MAC, mask and gateway given on the sim's command line,
    // with the loopback address as its IP.
    EXPECT_NE(found.out.find("\"macHex\": \"00:1A:FF:01:02:03\", \"ip\": \"127.0.0.1\", \"subnetMask\": "
                             "\"255.255.0.0\", \"gateway\": \"10.1.0.1\""),
              std::string::npos)
        << found.out;

    // The printer is picked by its MAC. The sim then reports the new IP and writes both the IP and
    // the mask into its state file.
    const ProgramRun set = Cli({"netparams", "--printer", "00:1A:FF:01:02:03", "--mask", "255.255.255.0", "--ip",
                                "10.1.0.9", "--timeout", "1", "--local", "127.0.0.1"},
                               environment);
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(sim.WaitFor("tcp#\\d+ [0-9.:]+: (The printer's IP address is now [0-9.]+)"),
              "The printer's IP address is now 10.1.0.9");
    const std::string json = ReadFile(state);
    EXPECT_NE(json.find("\"ip\": \"10.1.0.9\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"subnetMask\": \"255.255.255.0\""), std::string::npos) << json;

    // A second search must now answer with the mask set by netparams.
    found = Cli({"discover", "--json", "--timeout", "1", "--local", "127.0.0.1"}, environment);
    EXPECT_NE(found.out.find("\"subnetMask\": \"255.255.255.0\""), std::string::npos) << found.out;

    // The state outlives the run.
    const ProgramRun shown =
        RunProgram({std::string(KELVAD_BIN_DIR) + "/kelvad-printer-sim", "--state-file", state.string(), "--state"});
    // A separate sim run with --state prints the state stored in the same file as name: value
    // lines.
    EXPECT_NE(shown.out.find("ip: 10.1.0.9\n"), std::string::npos) << shown.out;
}

TEST_F(SimFolder, SilentPrinterIsNotFound) {
    const std::uint16_t replyPort = FreeUdpPort();
    // With --silent the sim hears the search but sends no answer.
    SimProcess sim({"--port", "0", "--search-port", "0", "--reply-port", std::to_string(replyPort), "--silent"});
    const std::string searchPort = sim.WaitFor("answering on UDP 127\\.0\\.0\\.1:(\\d+)");
    const ProgramRun found =
        Cli({"discover", "--json", "--timeout", "1", "--local", "127.0.0.1"},
            {"KELVAD_DISCOVERY_DESTINATION=127.0.0.1:" + searchPort, "KELVAD_DISCOVERY_SOURCE_PORT=0",
             "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + std::to_string(replyPort)});
    // No record in the output means no printer was found; the exit status is not checked here.
    EXPECT_EQ(found.out.find("macHex"), std::string::npos) << found.out;
    // The sim's log shows the request arrived, so the empty result comes from its silence and not
    // from a lost request.
    EXPECT_FALSE(sim.WaitFor("Search: request from .*staying silent").empty());
}


TEST_F(SimFolder, PrintersOnASharedSearchAddressAllTakeAProfileFoundByTheSearch) {
    // Three printers at addresses of their own, all taking the search
    // broadcast to 127.255.255.255 and answering from their own address.
    const std::string searchPort = std::to_string(FreeUdpPort());
    // All three sims share these three ports, so the ports are fixed up front instead of using
    // port 0.
    const std::string replyPort = std::to_string(FreeUdpPort());
    const std::string rawPort = std::to_string(FreeTcpPort());
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 1; i <= 3; ++i) {
        // Each sim binds its own address 127.0.1.i on the shared raw port and its search socket to
        // 127.255.255.255. It also takes MAC ending 0i and records what it receives into
        // received-i.
        sims.push_back(std::make_unique<SimProcess>(std::vector<std::string>{
            "--bind", "127.0.1." + std::to_string(i), "--port", rawPort, "--search-bind", "127.255.255.255",
            "--search-port", searchPort, "--reply-port", replyPort, "--mac", "02:00:00:00:00:0" + std::to_string(i),
            "--record", (folder_ / ("received-" + std::to_string(i))).string()}));
        // Waiting here for each sim's ready line means all three are listening before the tool
        // searches.
        ASSERT_FALSE(sims.back()->WaitFor("answering on UDP 127\\.255\\.255\\.255:\\d+ from 127\\.0\\.1\\.").empty());
    }
    const fs::path profile = folder_ / "shop.profile";
    std::ofstream(profile) << "[base]\ncode-page = CP850\n[sequence]\ncode = \"B7\"\n";

    const ProgramRun run =
        Cli({"apply", profile.string(), "--discover", "--timeout", "1", "--local", "127.0.0.1", "--json"},
            {"KELVAD_DISCOVERY_DESTINATION=127.255.255.255:" + searchPort, "KELVAD_DISCOVERY_SOURCE_PORT=0",
             "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + replyPort, "KELVAD_DISCOVERY_PRINTER_PORT=" + rawPort});
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    for (int i = 1; i <= 3; ++i) {
        const std::string ip = "127.0.1." + std::to_string(i);
        // With --json, each printer yields one record naming its address, link and MAC, with ok:
        // true.
        EXPECT_NE(run.out.find("{\"printer\": \"" + ip + "\", \"link\": \"tcp://" + ip + ":" + rawPort +
                               "\", \"mac\": \"02:00:00:00:00:0" + std::to_string(i) + "\", \"ok\": true"),
                  std::string::npos)
            << run.out;
        // Waiting for the sequence-number line first makes sure the sim has taken every byte
        // before its record file is read. The expected literal gives its length 25 so that its
        // zero bytes are kept.
        EXPECT_FALSE(sims[static_cast<std::size_t>(i - 1)]->WaitFor("tcp#\\d+ [0-9.:]+: Sequence number").empty());
        // Base settings, then the sequence number, exactly as sent.
        EXPECT_EQ(ReadFile(folder_ / ("received-" + std::to_string(i))),
                  std::string("\x1F\x73\x02\x00\x00\x00\x00\x00\x02\x00\x00\x1F\x72\x00\x1F\x74\x00"
                              "\x1F\x77\x30\x30\x42\x37\x00\x01",
                              25));
    }

    // A profile saved with its secrets applies byte for byte what its pages build.
    SettingsProfile saved;
    // This second profile is built in code and saved with SecretHandling::Include, so the Wi-Fi
    // key is written to the file and applied too.
    saved.wifi.emplace();
    // The SSID mixes UTF-8, quotes, # and =, all of which must come back unchanged from the saved
    // file for the bytes below to match.
    saved.wifi->ssid = "Caf\xC3\xA9 \"#1\" = ok";
    saved.wifi->security = WifiSecurity::Wpa;
    saved.wifi->wpaKey = "pass phrase";
    saved.vxm.deviceName = VxmDeviceName{"Till 3", "0042"};
    saved.blackMark.lengthMm = 8191;
    saved.emulation.rows[4] = 1;
    // Saving over shop.profile reuses the path the tool is given again below.
    ASSERT_TRUE(SaveProfileFile(profile, saved, SecretHandling::Include).ok());
    const auto pages = BuildProfilePages(saved);
    ASSERT_TRUE(pages.ok());
    // The expected bytes are every command of every page, joined in page order, and the tool's
    // bytes must equal this exactly.
    std::string expected;
    for (const ProfilePage& page : *pages) {
        for (const PrinterCommand& command : page.commands) expected.append(command.begin(), command.end());
    }
    const ProgramRun again =
        Cli({"apply", profile.string(), "--discover", "--timeout", "1", "--local", "127.0.0.1"},
            {"KELVAD_DISCOVERY_DESTINATION=127.255.255.255:" + searchPort, "KELVAD_DISCOVERY_SOURCE_PORT=0",
             "KELVAD_DISCOVERY_REPLY=127.0.0.1:" + replyPort, "KELVAD_DISCOVERY_PRINTER_PORT=" + rawPort});
    EXPECT_EQ(again.status, 0) << again.err << again.out;
    for (int i = 1; i <= 3; ++i) {
        const std::string received = ReadFile(folder_ / ("received-" + std::to_string(i)));
        // Each record file still starts with the first apply's 25 bytes, so only the rest is
        // compared. min keeps substr from throwing when the file is shorter than 25.
        EXPECT_EQ(received.substr(std::min<std::size_t>(received.size(), 25)), expected) << i;
    }
}

// A 24-bit bitmap with a grey ramp and a black frame, so dithering shows.
void WriteBmp(const fs::path& path, int width, int height) {
    // Each pixel row is padded to a multiple of 4 bytes: width 37 gives 111 bytes, padded to 112,
    // and width 9 gives 27, padded to 28.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    // 54 bytes of headers, a 14-byte file header and a 40-byte info header, come before the
    // pixels.
    const int size = 54 + rowSize * height;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Writes count bytes of value at offset at, lowest byte first, as BMP fields are
    // little-endian.
    auto put = [&](int at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(at + i)] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(size), 4);
    // Pixel data offset 54 and info header size 40 come first, then width, height, one plane and
    // 24 bits per pixel; the other header fields stay zero.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // A positive height stores the rows bottom up. The picture is the same either way up, since
    // the ramp runs along x and the frame is symmetric.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Grey rises with x: for width 37, x = 18 gives 18 * 255 / 37 = 124. Frame pixels are
            // black.
            const std::uint8_t grey = frame ? 0 : static_cast<std::uint8_t>(x * 255 / width);
            for (int c = 0; c < 3; ++c)
                bytes[static_cast<std::size_t>(54 + y * rowSize + x * 3 + c)] = static_cast<char>(grey);
        }
    }
    // The string's explicit size carries its zero bytes into the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(SimFolder, LogosAreSavedAsTheirPreviewsInListOrder) {
    WriteBmp(folder_ / "wide.bmp", 37, 20);
    WriteBmp(folder_ / "small.bmp", 9, 30);
    const fs::path saved = folder_ / "saved";
    fs::create_directories(saved);
    // --save-dir makes the sim write the logos and firmware it receives into this folder.
    SimProcess sim({"--port", "0", "--no-search", "--save-dir", saved.string()});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    const std::string wide = (folder_ / "wide.bmp").string(), small = (folder_ / "small.bmp").string();
    const ProgramRun sent = Cli({"--link", "tcp://127.0.0.1:" + port, "logos", wide, small});
    ASSERT_EQ(sent.status, 0) << sent.err;
    // The expected sizes are the bitmap sizes rounded up to multiples of 8: 37 x 20 becomes 40 x
    // 24, and 9 x 30 becomes 16 x 32.
    EXPECT_EQ(sim.WaitFor("tcp#\\d+ [0-9.:]+: (Logo 1 of 2: .*)"), "Logo 1 of 2: 40 x 24 dots");
    EXPECT_EQ(sim.WaitFor("tcp#\\d+ [0-9.:]+: (Logo 2 of 2: .*)"), "Logo 2 of 2: 16 x 32 dots");
    // Waiting for the second saved file means both logo PNGs exist before they are read.
    EXPECT_FALSE(sim.WaitFor("tcp#\\d+ [0-9.:]+: Saved .*logo-02.png").empty());

    // The preview needs no printer link. For two inputs, the test expects numbered files
    // preview-1.png and preview-2.png.
    const ProgramRun preview = Cli({"logos", "--preview", (folder_ / "preview.png").string(), wide, small});
    ASSERT_EQ(preview.status, 0) << preview.err;
    const std::string first = ReadFile(saved / "logo-01.png");
    // Checked for content first, so two missing files cannot compare equal as two empty strings.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, ReadFile(folder_ / "preview-1.png"));
    EXPECT_EQ(ReadFile(saved / "logo-02.png"), ReadFile(folder_ / "preview-2.png"));
}

TEST_F(SimFolder, FirmwareIsSavedWithItsLengths) {
    std::string image(300, '\0');
    // Filler bytes i*7, each wrapped to one byte, so a shifted or dropped byte shows in the
    // comparison.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
    // Bytes 4 to 7 hold 300, lowest byte first, matching the declared length the sim is expected
    // to report and the image's own size.
    image[4] = static_cast<char>(300 & 0xFF);
    image[5] = static_cast<char>(300 >> 8);
    image[6] = image[7] = 0;
    std::ofstream(folder_ / "update.bin", std::ios::binary) << image;
    const fs::path saved = folder_ / "saved";
    fs::create_directories(saved);
    SimProcess sim({"--port", "0", "--no-search", "--save-dir", saved.string()});
    const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
    const ProgramRun sent = Cli({"--link", "tcp://127.0.0.1:" + port, "firmware", (folder_ / "update.bin").string()});
    ASSERT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sim.WaitFor("tcp#\\d+ [0-9.:]+: (Firmware image.*)"), "Firmware image: 300 bytes declared, 300 received");
    // Waiting for the save line makes sure firmware-1.bin is complete before it is compared.
    EXPECT_FALSE(sim.WaitFor("tcp#\\d+ [0-9.:]+: Saved .*firmware-1.bin").empty());
    EXPECT_EQ(ReadFile(saved / "firmware-1.bin"), image);
}

TEST(SimEndToEnd, MisbehaviourReachesTheTool) {
    {
        // With --refuse the sim turns connections away, and the tool must exit with status 1.
        SimProcess sim({"--port", "0", "--no-search", "--refuse"});
        const std::string port = sim.WaitFor("TCP: refusing connections on 127\\.0\\.0\\.1:(\\d+)");
        ASSERT_FALSE(port.empty());
        const ProgramRun run = Cli({"--link", "tcp://127.0.0.1:" + port, "selftest"});
        EXPECT_EQ(run.status, 1) << run.err;
    }
    {
        // 3000 bytes at 1000 a second: the send cannot end before the
        // printer has read them, so it takes well over two seconds.
        SimProcess sim({"--port", "0", "--no-search", "--slow-read", "1000"});
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        const std::string text = std::string(KELVAD_TEST_OUTPUT_DIR) + "/sim-slow.txt";
        std::ofstream(text, std::ios::binary) << std::string(3000, 'A');
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun run = Cli({"--link", "tcp://127.0.0.1:" + port, "--quiet", "raw", "--file", text});
        // Measured around the whole run; the upper bound of 14 seconds leaves room below Cli's 20
        // second limit.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GE(seconds, 2.0);
        EXPECT_LT(seconds, 14.0);
        // The sim reports that the tool closed its side once the slow reads were done.
        EXPECT_FALSE(sim.WaitFor("closed by the sender").empty());
    }
    {
        // Reset after 4 of the 17 bytes: the printer saw only the start.
        SimProcess sim({"--port", "0", "--no-search", "--reset-after", "4"});
        const std::string port = sim.WaitFor("TCP: listening on 127\\.0\\.0\\.1:(\\d+)");
        // The exit status is not checked here: what matters is what the sim saw before the reset.
        Cli({"--link", "tcp://127.0.0.1:" + port, "base"});
        // The four bytes that arrived form no whole command, so the sim shows them as incomplete
        // from offset 0.
        EXPECT_EQ(sim.WaitFor("^tcp#\\d+ [0-9.:]+: (.*)$"), "Incomplete command at offset 0: 1F 73 02 00");
        EXPECT_FALSE(sim.WaitFor("reset after 4 bytes").empty());
    }
}

}  // namespace
}  // namespace kelvad::test
