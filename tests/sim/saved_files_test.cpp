// What the virtual printer keeps on disk: each download in a file of its own,
// every file whole under its name, the state file read only when it is a
// plain file of a sane size, and no file written through a planted link.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/printer_state.h"
#include "sim/sim_printer.h"
#include "tests/support/run_program.h"

namespace kelvad::sim {
namespace {

namespace fs = std::filesystem;

// A missing or unreadable file gives an empty string, because the stream then yields nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A view over the string's own storage: it is valid only while that string lives, which for the
// temporaries below is until the end of the call.
ByteView Bytes(const std::string& text) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Each test gets its own emptied folder named after the test, so listings show only what that test
// made.
class SavedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(KELVAD_TEST_OUTPUT_DIR) / "sim-saved" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        // Sorted so that comparisons do not depend on the order in which the directory lists
        // entries.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder_;
};

// Two links download at once with their pieces interleaved; the second ends first yet gets
// firmware-2.bin, so file numbers follow the order in which the downloads started.
TEST_F(SavedFiles, TwoDownloadsAtOnceEachGetTheirOwnWholeFile) {
    std::vector<std::string> lines;
    SimPrinter printer([&](const std::string& line) { lines.push_back(line); }, folder_.string(), {});
    auto first = printer.SinkFor("tcp#1");
    auto second = printer.SinkFor("tcp#2");
    first->FirmwareStart(6);
    second->FirmwareStart(6);
    first->FirmwareData(Bytes("AAA"));
    second->FirmwareData(Bytes("bbb"));
    first->FirmwareData(Bytes("AAA"));
    // Nothing appears under a final name before its download ends.
    EXPECT_FALSE(fs::exists(folder_ / "firmware-1.bin"));
    second->FirmwareData(Bytes("bbb"));
    second->FirmwareEnd(6, 6);
    first->FirmwareEnd(6, 6);
    EXPECT_EQ(ReadFile(folder_ / "firmware-1.bin"), "AAAAAA");
    EXPECT_EQ(ReadFile(folder_ / "firmware-2.bin"), "bbbbbb");
    // Only the two finished files remain, with nothing left under another name for the pieces
    // received along the way.
    EXPECT_EQ(Names(), (std::vector<std::string>{"firmware-1.bin", "firmware-2.bin"}));
    // Each save is reported as one log line prefixed with the link's name.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "tcp#2: Saved " + (folder_ / "firmware-2.bin").string()),
              lines.end());
}

TEST_F(SavedFiles, ADownloadCutOffByTheEndOfTheProgramLeavesNoFile) {
    {
        // The printer is destroyed with 7 of 100 announced bytes received, and the download must
        // vanish without even a partial file.
        SimPrinter printer([](const std::string&) {}, folder_.string(), {});
        auto link = printer.SinkFor("tcp#1");
        link->FirmwareStart(100);
        link->FirmwareData(Bytes("partial"));
    }
    EXPECT_TRUE(Names().empty());
}

TEST_F(SavedFiles, StateFileIsWrittenWholeAndNeverThroughAPlantedLink) {
    const fs::path state = folder_ / "state.json";
    const fs::path victim = folder_ / "victim";
    std::ofstream(victim) << "untouched";
    // The name the writer used to reuse for every write, and the state file itself.
    fs::create_symlink(victim, folder_ / "state.json.part");
    PrinterState stored;
    stored.Set("deviceName", "front desk");
    // WriteStateFile returns an empty string on success; a link already sits at the .part name,
    // and the unchanged victim shows the write did not go through it.
    EXPECT_EQ(WriteStateFile(state.string(), stored), "");
    EXPECT_EQ(ReadFile(victim), "untouched");
    fs::remove(state);
    fs::create_symlink(victim, state);
    // Now the state path itself is a link: the write replaces the link with a regular file instead
    // of writing into its target, and symlink_status, which inspects the link rather than its
    // target, confirms this.
    EXPECT_EQ(WriteStateFile(state.string(), stored), "");
    EXPECT_EQ(ReadFile(victim), "untouched");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(state)));

    const StateFileRead back = ReadStateFile(state.string());
    ASSERT_TRUE(back.state) << back.error;
    EXPECT_EQ(back.state->Get("deviceName"), "front desk");
    // The .part link stays in place, neither followed nor removed by the writer.
    EXPECT_EQ(Names(), (std::vector<std::string>{"state.json", "state.json.part", "victim"}));
}

TEST_F(SavedFiles, StateFilesThatAreNoPlainFileOfASaneSizeAreRefused) {
    EXPECT_FALSE(ReadStateFile((folder_ / "absent.json").string()).state);
    // A missing file yields no state but also no error text.
    EXPECT_EQ(ReadStateFile((folder_ / "absent.json").string()).error, "");

    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = folder_ / "large.json";
    // The value alone is kMaxStateFileBytes long, so with braces, key and quotes the file exceeds
    // that limit.
    std::ofstream(large) << "{\"a\": \"" << std::string(kMaxStateFileBytes, 'x') << "\"}";
    struct Case {
        std::string path;
        std::string error;
    };
    // A device, a FIFO and a directory are refused by their file type and the large file by its
    // size, each with an exact message naming the path.
    for (const Case& refused : {Case{"/dev/zero", "/dev/zero is not a regular file"},
                                Case{fifo.string(), fifo.string() + " is not a regular file"},
                                Case{folder_.string(), folder_.string() + " is not a regular file"},
                                Case{large.string(), large.string() + " is larger than 1048576 bytes"}}) {
        const StateFileRead read = ReadStateFile(refused.path);
        EXPECT_FALSE(read.state) << refused.path;
        EXPECT_EQ(read.error, refused.error);
    }
}

TEST_F(SavedFiles, TheProgramRefusesAStateFileThatIsNoPlainFileAtOnce) {
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string()}) {
        // The program must exit with status 1 and one error line; the 60-second limit turns a
        // hang, such as opening the FIFO and waiting for a writer, into a failed run instead of a
        // stuck test.
        const test::ProgramRun run = test::RunProgram(
            {std::string(KELVAD_BIN_DIR) + "/kelvad-printer-sim", "--state-file", path, "--state"}, {},
            std::chrono::seconds(60));
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_EQ(run.err, "kelvad-printer-sim: " + path + " is not a regular file\n");
    }
}

TEST(PrinterStateSize, ManyKeysReadInLinearTime) {
    // 100,000 keys: the former key-by-key search took 9 s for 40,000 of them
    // and would take about a minute here; one pass takes a fraction of a
    // second even under the sanitizers, so the bound is generous.
    constexpr std::size_t kKeys = 100000;
    std::string json = "{";
    // Builds {"k0":"v","k1":"v",...} with a comma before every key but the first.
    for (std::size_t i = 0; i < kKeys; ++i) json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"v\"";
    json += "}";
    const auto started = std::chrono::steady_clock::now();
    const auto state = PrinterState::FromJson(json);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(state);
    // The expected count is the parsed keys plus four further entries that the state holds.
    EXPECT_EQ(state->Values().size(), 4 + kKeys);
    EXPECT_EQ(state->Get("k99999"), "v");
    EXPECT_LT(took, std::chrono::seconds(20));
}

}  // namespace
}  // namespace kelvad::sim
