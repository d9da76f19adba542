#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/download/bmp_fixture.h"
#include "tests/support/cli_call.h"

namespace kelvad {
namespace {

class DownloadCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("kelvad-cli-download-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const PrinterCommand& bytes) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(test::WriteFile(path, bytes));
        return path;
    }
    std::string Firmware(const std::string& name, std::size_t size, std::uint32_t field) {
        PrinterCommand bytes(size, 0x5A);
        for (int i = 0; i < 4; ++i) bytes[std::size_t(4 + i)] = std::uint8_t(field >> (8 * i));
        return Write(name, bytes);
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

std::string Repeat(const std::string& hex, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + hex;
    return out;
}

TEST_F(DownloadCommandsTest, FirmwareChecksTheFileAndSendsOneCommand) {
    EXPECT_EQ(test::DryRun({"firmware", Firmware("ok.bin", 259, 259)}).substr(0, 30), "1F 75 00 00 01 03 5A 5A 5A 5A ");

    struct Refusal {
        std::string path;
        std::string message;
    };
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
    EXPECT_EQ(Read(sink), std::string("\x1F\x75\x00\x00\x10\x00", 6) + Read(path));
}

TEST_F(DownloadCommandsTest, LogosSendTheHeadAndEveryBlockOrNothing) {
    const std::string black = Write("black.bmp", test::Bmp24(8, 8, Rgb{0, 0, 0}));
    const std::string tall = Write("tall.bmp", test::Bmp24(8, 9, Rgb{0, 0, 0}));
    EXPECT_EQ(test::DryRun({"logos", black, tall, black}),
              "1C 71 02 01 00 01 00 " + Repeat("FF", 8) + " 01 00 02 00 " + Repeat("FF 80", 8) + "\n");

    const std::string sink = (dir_ / "printer.out").string();
    const std::string text = Write("text.bmp", PrinterCommand{'h', 'i'});
    auto call = test::CallCli({"--link", "file:" + sink, "logos", black, text});
    EXPECT_EQ(call.status, 1);
    EXPECT_NE(call.err.find("Download logo fail: " + text + ": not a bitmap"), std::string::npos) << call.err;
    EXPECT_FALSE(std::filesystem::exists(sink));

    std::vector<std::string> arguments = {"--dry-run", "logos"};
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
    EXPECT_EQ(call.out, out + ": 24 x 8 dots\n");
    const std::string png = Read(out);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x18\0\0\0\x08", 8));  // 24 x 8

    call = test::CallCli({"logos", "--preview", out, wide, small});
    EXPECT_EQ(call.status, 0) << call.err;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "logo-1.png"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "logo-2.png"));

    call = test::CallCli({"logos", "--preview", out, (dir_ / "none.bmp").string()});
    EXPECT_EQ(call.status, 1);
    EXPECT_NE(call.err.find("Download logo fail"), std::string::npos);
}

}  // namespace
}  // namespace kelvad
