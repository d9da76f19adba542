/*
 * Drives the firmware and logos commands through test::CallCli and test::DryRun on files made in a
 * per-test temporary folder. It checks the bytes a printer would get, the message and exit status
 * of each refusal, and that a refused list sends nothing. SetUp builds the folder and TearDown
 * removes it, so Write, Firmware and Read only work between the two. Results are seen as dry-run
 * hex, as the sink file of a file: link, or as PNG previews. One test calls cli::RunCli in this
 * process with a CancelFlag that a second thread sets.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "tests/download/bmp_fixture.h"
#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

class DownloadCommandsTest : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests running in parallel
    // processes or one after another never share files.
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("kelvad-cli-download-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A failed write fails the test through EXPECT_TRUE but still returns the path, so the case
    // goes on and fails on its own check as well.
    std::string Write(const std::string& name, const PrinterCommand& bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(test::WriteFile(path, bytes));
        return path;
    }
    // A file of size bytes of 0x5A whose bytes 4 to 7 hold field, least significant byte first:
    // field 259 puts 03 01 00 00 there. Tests that want a refusal pass a field that differs from
    // size.
    std::string Firmware(const std::string& name, std::size_t size, std::uint32_t field) {
        PrinterCommand bytes(size, 0x5A);
        for (int i = 0; i < 4; ++i) bytes[std::size_t(4 + i)] = std::uint8_t(field >> (8 * i));
        return Write(name, bytes);
    }
    // Reads the whole file as bytes; a missing file gives an empty string.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

// Joins times copies of hex with single spaces: Repeat("FF 80", 2) gives "FF 80 FF 80", and zero
// times gives "".
std::string Repeat(const std::string& hex, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + hex;
    return out;
}

TEST_F(DownloadCommandsTest, FirmwareChecksTheFileAndSendsOneCommand) {
    // The head is 1F 75 and the file size as four bytes, most significant first (259 is 00 00 01
    // 03), then the file itself, whose first four bytes are 5A. Thirty characters cover those ten
    // bytes and the space after them.
    EXPECT_EQ(test::DryRun({"firmware", Firmware("ok.bin", 259, 259)}).substr(0, 30), "1F 75 00 00 01 03 5A 5A 5A 5A ");

    struct Refusal {
        std::string path;
        std::string message;
    };
    // 258 bytes are refused even with a matching field, and 300 bytes with a field of 301; the
    // missing file shows the system's error text.
    const Refusal refusals[] = {
        {Firmware("short.bin", 258, 258), "Invalid Firmware"},
        {Firmware("wrong.bin", 300, 301), "Invalid Firmware"},
        {(dir_ / "missing.bin").string(), "No such file or directory"},
    };
    for (const auto& r : refusals) {
        const auto call = test::CallCli({"--dry-run", "firmware", r.path});
        EXPECT_EQ(call.status, 1) << r.path;
        EXPECT_NE(call.err.find(r.message), std::string::npos) << call.err;
        EXPECT_TRUE(call.out.empty());
    }

    const std::string sink = (dir_ / "printer.out").string();
    const std::string path = Firmware("fw.bin", 4096, 4096);
    const auto call = test::CallCli({"--link", "file:" + sink, "firmware", path});
    EXPECT_EQ(call.status, 0) << call.err;
    // Over a file: link the sink gets the head (4096 is 00 00 10 00) followed by the firmware file
    // unchanged.
    EXPECT_EQ(Read(sink), std::string("\x1F\x75\x00\x00\x10\x00", 6) + Read(path));
}

TEST_F(DownloadCommandsTest, LogosSendTheHeadAndEveryBlockOrNothing) {
    const std::string black = Write("black.bmp", test::Bmp24(8, 8, Rgb{0, 0, 0}));
    const std::string tall = Write("tall.bmp", test::Bmp24(8, 9, Rgb{0, 0, 0}));
    // black.bmp is named twice, yet the head counts 02 and two blocks follow, black's and tall's.
    // Each block begins with 01 00 for eight dots across and with 01 00 or 02 00 for one or two
    // bands of eight rows; tall.bmp's ninth row needs the second band, hence eight pairs FF 80
    // where black.bmp has eight FF.
    EXPECT_EQ(test::DryRun({"logos", black, tall, black}),
              "1C 71 02 01 00 01 00 " + Repeat("FF", 8) + " 01 00 02 00 " + Repeat("FF 80", 8) + "\n");

    const std::string sink = (dir_ / "printer.out").string();
    const std::string text = Write("text.bmp", PrinterCommand{'h', 'i'});
    // The bad file comes after a good one, yet the sink is never created: the whole list is
    // refused before anything is sent.
    auto call = test::CallCli({"--link", "file:" + sink, "logos", black, text});
    EXPECT_EQ(call.status, 1);
    EXPECT_NE(call.err.find("Download logo fail: " + text + ": not a bitmap"), std::string::npos) << call.err;
    EXPECT_FALSE(std::filesystem::exists(sink));

    std::vector<std::string> arguments = {"--dry-run", "logos"};
    // 65 names, none of them ever written to disk, so the refusal rests on the length of the list.
    for (int i = 0; i < 65; ++i) arguments.push_back((dir_ / (std::to_string(i) + ".bmp")).string());
    call = test::CallCli(arguments);
    EXPECT_EQ(call.status, 1);
    EXPECT_NE(call.err.find("Can't add log list any more"), std::string::npos) << call.err;
}

TEST_F(DownloadCommandsTest, PreviewWritesOnePngPerFileAndSendsNothing) {
    const std::string wide = Write("wide.bmp", test::Bmp24(20, 3, Rgb{0, 0, 0}));
    const std::string small = Write("small.bmp", test::Bmp24(8, 8, Rgb{255, 255, 255}));
    const std::string out = (dir_ / "logo.png").string();

    auto call = test::CallCli({"logos", "--preview", out, wide});
    EXPECT_EQ(call.status, 0) << call.err;
    // The preview rounds both sides up to whole multiples of eight dots: 20 x 3 pixels become 24 x
    // 8.
    EXPECT_EQ(call.out, out + ": 24 x 8 dots\n");
    const std::string png = Read(out);
    ASSERT_GT(png.size(), 24u);
    // A PNG starts with an eight-byte signature; the IHDR chunk that follows puts width and height
    // as four big-endian bytes each from offset 16, here 0x18 = 24 and 8.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x18\0\0\0\x08", 8));  // 24 x 8

    call = test::CallCli({"logos", "--preview", out, wide, small});
    EXPECT_EQ(call.status, 0) << call.err;
    // With two files each preview gets a numbered name built from the given one's stem.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "logo-1.png"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "logo-2.png"));

    call = test::CallCli({"logos", "--preview", out, (dir_ / "none.bmp").string()});
    EXPECT_EQ(call.status, 1);
    EXPECT_NE(call.err.find("Download logo fail"), std::string::npos);
}

TEST_F(DownloadCommandsTest, PicturesNoPrinterCouldStoreAndFilesThatAreNoFilesAreRefusedAtOnce) {
    // A 1 GiB sparse RLE8 file declaring 524,280 x 480,000 pixels once ended
    // the program for want of memory; a pipe held it for ever.
    const std::string sparse = (dir_ / "sparse.bmp").string();
    // off_t{1} << 30 is the 1 GiB size of the sparse file.
    ASSERT_TRUE(test::WriteSparseRle8(sparse, 524280, 480000, off_t{1} << 30));
    const std::string pipe = (dir_ / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string black = Write("black.bmp", test::Bmp24(8, 8, Rgb{0, 0, 0}));
    const std::string sink = (dir_ / "printer.out").string();
    struct Case {
        std::string path;
        std::string reason;
    };
    // 524280 pixels across are 65535 bytes of eight dots, times 480000 rows makes 31456800000,
    // four short of the size in the message, far above 262144. A pipe, a directory and /dev/zero
    // are refused by file type, and an empty file lacks the BM signature.
    const Case cases[] = {
        {sparse,
         "524280 x 480000 pixels make a logo of 31456800004 bytes, more than a printer's logo memory of "
         "262144 bytes holds"},
        {pipe, "not a regular file"},
        {dir_.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {Write("empty.bmp", {}), "not a bitmap (no \"BM\" signature)"},
    };
    for (const auto& c : cases) {
        const std::string line = "kelvad-printer: Download logo fail: " + c.path + ": " + c.reason + "\n";
        // Each case must fail the same way on all three routes (a send after a good file, a dry
        // run, a preview): one exact line on standard error, nothing on standard output.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--link", "file:" + sink, "logos", black, c.path},
              std::vector<std::string>{"--dry-run", "logos", c.path},
              std::vector<std::string>{"logos", "--preview", (dir_ / "out.png").string(), c.path}}) {
            const auto call = test::CallCli(arguments);
            EXPECT_EQ(call.status, 1) << arguments[2];
            EXPECT_EQ(call.err, line);
            EXPECT_EQ(call.out, "");
        }
        // Neither the sink nor the preview file may exist after any of the routes.
        EXPECT_FALSE(std::filesystem::exists(sink)) << "nothing may be sent";
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.png"));
    }
}

TEST_F(DownloadCommandsTest, ImageMagicksRle8BitmapsAreTaken) {
    // ImageMagick's RLE8 files at widths 1, 5 and 257 are each taken as one logo, so the head
    // counts 01.
    for (int width : {1, 5, 257}) {
        const std::string file =
            std::string(KELVAD_SOURCE_DIR) + "/tests/data/imagemagick/rle8-w" + std::to_string(width) + ".bmp";
        const std::string hex = test::DryRun({"logos", file});
        EXPECT_EQ(hex.rfind("1C 71 01 ", 0), 0u) << hex;
    }
}

// The paths under which the program has `name`'s hard links open now: the
// numbers of the links (name-00.bmp, ...).
std::set<int> OpenLinks(const std::string& name) {
    std::set<int> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        const auto at = target.rfind("/" + name + "-");
        // Each entry of /proc/self/fd links to a file this process has open, the in-process CLI's
        // files included. The number starts name.size() + 2 past the slash, after the name and its
        // dash: ".../spin-07.bmp" gives atoi("07.bmp") = 7. Entries that vanish meanwhile report
        // an error and are skipped.
        if (!error && at != std::string::npos) open.insert(std::atoi(target.c_str() + at + name.size() + 2));
    }
    return open;
}

TEST_F(DownloadCommandsTest, CtrlCStopsTheConversionOfTheList) {
    // 64 names of one picture that takes long to read (32 MiB of skips that
    // move nowhere): whether the conversion went on after Ctrl-C shows in
    // which of them the program opened.
    const std::string first = Write("spin-00.bmp", test::SpinningRle8(32 << 20));
    // All 64 names are hard links to one file, so each conversion takes equally long and the name
    // the CLI has open tells how far the list got.
    std::vector<std::string> files = {first};
    for (int i = 1; i < 64; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "spin-%02d.bmp", i);
        files.push_back((dir_ / name).string());
        std::filesystem::create_hard_link(first, files.back());
    }
    const std::string out = (dir_ / "out.png").string();
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "--preview" : "--dry-run");
        std::vector<std::string> arguments = {"--dry-run", "logos"};
        if (preview) arguments = {"logos", "--preview", out};
        arguments.insert(arguments.end(), files.begin(), files.end());

        CancelFlag ctrlC;
        std::atomic<bool> done{false};
        std::set<int> seen;
        std::thread operator_([&] {
            // Ctrl-C once the conversion is under way; then watch what it opens.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            // Polls every millisecond: the first open link seen sets the flag, and the loop keeps
            // recording links until RunCli returns or two minutes pass.
            while (!done && std::chrono::steady_clock::now() < limit) {
                for (int link : OpenLinks("spin")) seen.insert(link);
                if (!seen.empty()) ctrlC.Cancel();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::istringstream in;
        std::ostringstream printed, errors;
        cli::CliEnvironment env{in, printed, errors, std::nullopt};
        env.cancel = &ctrlC;
        const int status = cli::RunCli(arguments, cli::CommandTable(), env);
        done = true;
        operator_.join();
        // A cancel ends the list with status 1, only the Cancelled line, and no hex or preview
        // line printed.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors.str(), "kelvad-printer: Cancelled\n");
        EXPECT_EQ(printed.str(), "");
        ASSERT_FALSE(seen.empty());
        // The highest link seen may be at most one past the lowest: the file under way at the
        // cancel, and perhaps one more opened before the flag was seen.
        EXPECT_LE(*seen.rbegin(), *seen.begin() + 1) << "went on converting after Ctrl-C";
    }
}

}  // namespace
}  // namespace kelvad
