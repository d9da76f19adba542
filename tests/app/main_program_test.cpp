// The program as started from a shell: its options, and the message it gives
// instead of a crash when there is no display.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the GUI program with `environment` (env(1) arguments) and `arguments`.
ProgramRun RunProgram(const std::string& environment, const std::string& arguments) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kelvad-main-program-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = "env " + environment + " " KELVAD_BIN_DIR "/kelvad-printer-tool " + arguments + " >" +
                                (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    // WIFEXITED is false when the program was ended by a signal, so -1 then marks a crash rather
    // than an exit status.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(dir / "out");
    run.err = ReadFile(dir / "err");
    // The folder is named after this process's id and removed after each run, so the next run
    // starts with fresh output files.
    std::filesystem::remove_all(dir);
    return run;
}

// Unsets all three variables Qt reads to find a display or platform, so the program starts with no
// display at all.
const std::string kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

TEST(MainProgramTest, WithoutADisplayItSaysWhatToDoInstead) {
    const ProgramRun run = RunProgram(kNoDisplay, "");
    EXPECT_NE(run.exitCode, 0);
    // -1 is what RunProgram reports for a death by signal, so any real exit code passes here.
    EXPECT_NE(run.exitCode, -1) << "the program must not crash";
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("xvfb-run kelvad-printer-tool"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("kelvad-printer"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(MainProgramTest, HelpAndVersionNeedNoDisplay) {
    const ProgramRun version = RunProgram(kNoDisplay, "--version");
    EXPECT_EQ(version.exitCode, 0);
    // The whole output must be exactly one line, trailing newline included.
    EXPECT_EQ(version.out, "kelvad-printer-tool " KELVAD_VERSION "\n");

    const ProgramRun help = RunProgram(kNoDisplay, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--verbose"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status"), std::string::npos) << help.out;
}

TEST(MainProgramTest, AnUnknownOptionIsRefused) {
    // The offscreen platform gives the program a display, so the refusal cannot come from the
    // missing-display check.
    const ProgramRun run = RunProgram("QT_QPA_PLATFORM=offscreen", "--no-such-option");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("unknown option '--no-such-option'"), std::string::npos) << run.err;
}

}  // namespace
