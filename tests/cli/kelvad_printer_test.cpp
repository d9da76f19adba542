// The built kelvad-printer, run as a user runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/loopback_printer.h"

extern char** environ;

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string TestDirectory() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = std::string(KELVAD_TEST_OUTPUT_DIR) + "/kelvad_printer_test/" + info->name();
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the tool with `arguments`, this environment without KELVAD_PRINTER_LINK
// plus `extraEnvironment`, and standard input from /dev/null.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment = {}) {
    // Tests run in parallel processes: each has its own output files.
    const std::string dir = TestDirectory();
    const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
    const std::string tool = std::string(KELVAD_BIN_DIR) + "/kelvad-printer";

    std::vector<std::string> argStrings{tool};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        if (std::string_view(*e).rfind("KELVAD_PRINTER_LINK=", 0) != 0) envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    ToolRun run;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = ReadAll(outPath);
        run.err = ReadAll(errPath);
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

std::string TcpLink(const kelvad::test::LoopbackPrinter& printer) {
    return "tcp://127.0.0.1:" + std::to_string(printer.Port());
}

TEST(KelvadPrinter, HelpAndVersion) {
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelvad-printer 1.1\n");

    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"Usage: kelvad-printer", "raw", "selftest", "ports", "--dry-run", "exit status"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const ToolRun rawHelp = RunTool({"raw", "--help"});
    EXPECT_EQ(rawHelp.status, 0);
    EXPECT_NE(rawHelp.out.find("--file PATH"), std::string::npos) << rawHelp.out;
}

TEST(KelvadPrinter, DryRunPrintsTheBytes) {
    struct Case {
        std::vector<std::string> arguments;
        const char* hex;
    };
    const Case cases[] = {
        {{"--dry-run", "selftest"}, "12 54\n"},
        {{"--dry-run", "raw", "1F 73", "0x02,0xff", "00"}, "1F 73 02 FF 00\n"},
        {{"raw", "1b40", "--dry-run"}, "1B 40\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.hex);
        EXPECT_EQ(run.err, "");
    }
}

TEST(KelvadPrinter, BadHexIsAUsageError) {
    const ToolRun run = RunTool({"--dry-run", "raw", "1F", "7"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\"7\" is not hex bytes"), std::string::npos) << run.err;
}

TEST(KelvadPrinter, SendsOverTcpAndIsQuietOnSuccess) {
    kelvad::test::LoopbackPrinter printer(kelvad::test::LoopbackPrinter::Behaviour::ReplyThenClose);
    const ToolRun run = RunTool({"--link", TcpLink(printer), "raw", "1F 74 03"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(kelvad::ToHex(printer.WaitForBytes()), "1F 74 03");
}

TEST(KelvadPrinter, VerboseShowsTheDiagnosticsAndTheConfirmation) {
    kelvad::test::LoopbackPrinter printer(kelvad::test::LoopbackPrinter::Behaviour::ReplyThenClose);
    const ToolRun run = RunTool({"selftest", "--verbose"}, {"KELVAD_PRINTER_LINK=" + TcpLink(printer)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "Bytes received: 4\nConnection closed\nSet success\n");
    EXPECT_EQ(kelvad::ToHex(printer.WaitForBytes()), "12 54");
}

TEST(KelvadPrinter, RefusedTcpLinkSaysSetFail) {
    kelvad::test::RefusingPort port;
    const ToolRun run = RunTool({"--link", "tcp://127.0.0.1:" + std::to_string(port.Port()), "selftest"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kelvad-printer: Set fail: Connection refused\n");
}

TEST(KelvadPrinter, FileLinkAndRawFromAFile) {
    const std::string dir = TestDirectory();
    const std::string source = dir + "/source.bin", sink = dir + "/sink.bin";
    std::ofstream(source, std::ios::binary) << std::string("\x00\x1B\x40\xFF\n", 5);
    std::filesystem::remove(sink);
    EXPECT_EQ(RunTool({"--link", "file:" + sink, "raw", "--file", source}).status, 0);
    EXPECT_EQ(RunTool({"--link", "file:" + sink, "selftest"}).status, 0);
    EXPECT_EQ(ReadAll(sink), std::string("\x00\x1B\x40\xFF\n\x12\x54", 7));

    const ToolRun missing = RunTool({"--link", "file:" + sink, "raw", "--file", dir + "/missing.bin"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
}

}  // namespace
