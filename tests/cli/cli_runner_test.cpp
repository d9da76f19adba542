// The command line parsed in-process, against a small table of test commands.

#include "cli/cli_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/cli_call.h"
#include "tests/support/loopback_printer.h"

namespace kelvad::cli {
namespace {

// The third entry looks like a number, so the tests can show that "9600" is matched as shown text
// while a bare "0" is never read as an index.
constexpr std::array<std::string_view, 3> kModes = {"STA", "AP", "9600"};

using test::CliCall;

// What the test commands saw.
struct Seen {
    std::vector<std::string> positionals;
    std::string text;
    std::string number;
    // Stays -1 until the echo builder runs; Choice then gives 0 to 2, or the default 1 when --mode
    // is absent.
    int mode = -1;
    bool flag = false;
};

class CliRunnerTest : public testing::Test {
protected:
    // Builds a fresh table on each call. The echo builder captures this, so whatever a call parsed
    // is left in seen_ for the test to read afterwards.
    std::vector<CliCommand> Table() {
        CliCommand echo;
        echo.name = "echo";
        echo.summary = "sends its arguments' lengths";
        echo.options = {{"text", "TEXT", ""}, {"number", "N", ""}, {"mode", "MODE", ""}, {"flag", "", ""}};
        echo.maxPositionals = kAnyCount;
        // Records every kind of read and sends 1F followed by the positional count, so "a b c"
        // comes out as "1F 03".
        echo.build = [this](const CliArgs& args) -> Result<PrinterCommand> {
            seen_.positionals = args.Positionals();
            seen_.text = args.Text("text", "default text");
            seen_.number = args.NumberText("number", "42");
            seen_.mode = args.Choice("mode", std::span<const std::string_view>(kModes), 1);
            seen_.flag = args.Flag("flag");
            return PrinterCommand{0x1F, static_cast<std::uint8_t>(args.Positionals().size())};
        };
        CliCommand refuse;
        refuse.name = "refuse";
        refuse.summary = "always refused";
        // The runner turns this message key into the text it prints, "Please input a number" in
        // the test below.
        refuse.build = [](const CliArgs&) -> Result<PrinterCommand> { return Notice::Error("PO_GSTR_BM_NUMBER_ERR"); };
        CliCommand groupA;
        groupA.name = "vxm params";
        groupA.summary = "first of a group";
        groupA.build = [](const CliArgs&) -> Result<PrinterCommand> { return PrinterCommand{0xA1}; };
        // A copy of groupA with its name, argument count and builder replaced. The shared first
        // word "vxm" makes the two a group, and the runner picks between them by the longest
        // matching name.
        CliCommand groupB = groupA;
        groupB.name = "vxm name";
        groupB.minPositionals = groupB.maxPositionals = 1;
        groupB.arguments = "NAME";
        groupB.build = [](const CliArgs& args) -> Result<PrinterCommand> {
            const std::string name = *args.Positional(0);
            return PrinterCommand(name.begin(), name.end());
        };
        CliCommand listing;
        listing.name = "list";
        listing.summary = "sends nothing";
        // A run command writes its own output instead of building bytes, so it needs neither a
        // link nor --dry-run.
        listing.run = [](const CliArgs&, CliOutput& output) {
            output.out << "listed\n";
            return 0;
        };
        return {echo, refuse, groupA, groupB, listing};
    }

    CliCall Call(std::vector<std::string> arguments, std::optional<std::string> linkVariable = std::nullopt,
                 const std::string& input = {}) {
        // linkVariable is the value of the link variable for this call; left empty, "echo" alone
        // fails with no printer link.
        return test::CallCli(Table(), arguments, input, std::move(linkVariable));
    }

    Seen seen_;
};

TEST_F(CliRunnerTest, DryRunPrintsTheBytesAndNeedsNoLink) {
    const CliCall run = Call({"--dry-run", "echo", "a", "b", "c"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "1F 03\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliRunnerTest, ReadsOptionsInEveryForm) {
    // Covers a separate value containing a blank, the name=value form, a flag, --dry-run after the
    // command, and "--" ending options so that the later "--text" is a positional.
    const CliCall run = Call({"echo", "--text", "x y", "p1", "--number=007", "--flag", "--dry-run", "--", "--text"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(seen_.text, "x y");
    EXPECT_EQ(seen_.number, "007") << "number text is passed on for the builder's own check";
    EXPECT_TRUE(seen_.flag);
    EXPECT_EQ(seen_.positionals, (std::vector<std::string>{"p1", "--text"}));

    // The fixture is the same, so seen_ is overwritten; with no options given, each reader returns
    // its default.
    Call({"--dry-run", "echo"});
    EXPECT_EQ(seen_.text, "default text");
    EXPECT_EQ(seen_.number, "42");
    EXPECT_FALSE(seen_.flag);
    EXPECT_EQ(seen_.mode, 1);
}

TEST_F(CliRunnerTest, ChoiceTakesTheShownTextInAnyCaseOrTheIndex) {
    struct Case {
        const char* given;
        int index;
    };
    // Shown text matches in any case, and "#2" and "9600" both select the third entry.
    for (const Case& c : {Case{"sta", 0}, Case{"Ap", 1}, Case{"#0", 0}, Case{"#2", 2}, Case{"9600", 2}}) {
        const CliCall run = Call({"--dry-run", "echo", "--mode", c.given});
        EXPECT_EQ(run.status, 0) << c.given << run.err;
        EXPECT_EQ(seen_.mode, c.index) << c.given;
    }
    // Refused: "3" and "0" (bare numbers are text), "#3" (past the last index), a trailing blank,
    // "-1", a mere prefix, and empty. Each error lists all three choices quoted.
    for (const char* given : {"3", "#3", "0", "STA ", "-1", "ap2", ""}) {
        const CliCall run = Call({"--dry-run", "echo", "--mode", given});
        EXPECT_EQ(run.status, kExitUsage) << given;
        EXPECT_NE(run.err.find("\"STA\", \"AP\", \"9600\""), std::string::npos) << run.err;
    }
}

TEST_F(CliRunnerTest, CommandLineMistakesExitWithUsageStatus) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // A command's options given before it are unknown. A malformed link is reported with the
    // option and the link. A command with no link and no --dry-run cannot be sent.
    const Case cases[] = {
        {{}, "no command given"},
        {{"nosuch"}, "unknown command \"nosuch\""},
        {{"echo", "--bogus"}, "unknown option \"--bogus\""},
        {{"--text", "x", "echo"}, "unknown option \"--text\""},
        {{"echo", "--flag=1"}, "--flag takes no value"},
        {{"echo", "--text"}, "--text needs TEXT"},
        {{"vxm", "name"}, "vxm name takes NAME"},
        {{"vxm", "name", "a", "b"}, "vxm name takes NAME"},
        {{"list", "extra"}, "list takes no arguments"},
        {{"--link", "tcp://1.2.3", "echo"}, "--link tcp://1.2.3:"},
        {{"echo"}, "no printer link"},
        {{"vxm"}, "\"vxm\" needs one of its commands"},
    };
    for (const auto& c : cases) {
        const CliCall run = Call(c.arguments);
        EXPECT_EQ(run.status, kExitUsage) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

TEST_F(CliRunnerTest, RefusedValueShowsTheMessageAndExitsWithFailure) {
    const CliCall run = Call({"--dry-run", "refuse"});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.err, "kelvad-printer: Please input a number\n");
    EXPECT_EQ(run.out, "");
}

TEST_F(CliRunnerTest, PicksTheLongestCommandNameAndListsAGroup) {
    EXPECT_EQ(Call({"--dry-run", "vxm", "params"}).out, "A1\n");
    EXPECT_EQ(Call({"--dry-run", "vxm", "name", "AB"}).out, "41 42\n");
    const CliCall help = Call({"vxm", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vxm params"), std::string::npos);
    EXPECT_NE(help.out.find("vxm name"), std::string::npos);
    // Group help lists only the group's commands.
    EXPECT_EQ(help.out.find("echo"), std::string::npos);
}

TEST_F(CliRunnerTest, HelpAndVersionWinOverEverythingElse) {
    const CliCall help = Call({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"Usage: kelvad-printer", "echo", "vxm params", "tcp://A.B.C.D[:PORT]", "file:PATH",
                             "KELVAD_PRINTER_LINK", "9600 baud, 8 data bits, no parity, 1 stop bit"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    // A command's help, even with arguments it would refuse.
    const CliCall commandHelp = Call({"vxm", "name", "--help"});
    EXPECT_EQ(commandHelp.status, 0);
    EXPECT_NE(commandHelp.out.find("Usage: kelvad-printer [--link LINK] [--dry-run] [--verbose] vxm name NAME"),
              std::string::npos)
        << commandHelp.out;
    // --version wins even over an unknown option that would otherwise be a usage error.
    const CliCall version = Call({"--version", "echo", "--bogus"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelvad-printer " KELVAD_VERSION "\n");
}

TEST_F(CliRunnerTest, RunCommandsSendNothing) {
    const CliCall run = Call({"list"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "listed\n");
}

TEST_F(CliRunnerTest, LinkComesFromTheOptionBeforeTheVariable) {
    test::LoopbackPrinter printer;
    const std::string viaVariable = "tcp://127.0.0.1:" + std::to_string(printer.Port());
    EXPECT_EQ(Call({"echo", "a"}, viaVariable).status, 0);
    test::RefusingPort closed;
    // The option overrides the variable, so this call tries the refusing port and fails. The
    // loopback printer keeps its single connection from the first call, which sent "1F 01" for one
    // positional.
    const CliCall refused = Call({"--link", "tcp://127.0.0.1:" + std::to_string(closed.Port()), "echo"}, viaVariable);
    EXPECT_EQ(refused.status, kExitFailure);
    EXPECT_EQ(refused.err, "kelvad-printer: Set fail: Connection refused\n");
    const auto connections = printer.WaitForConnections(1);
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(ToHex(connections[0]), "1F 01");
    EXPECT_EQ(printer.ConnectionCount(), 1u);
}

TEST_F(CliRunnerTest, VerboseReportsTheLinksConfirmation) {
    test::LoopbackPrinter printer(test::LoopbackPrinter::Behaviour::ReplyThenClose);
    const CliCall run = Call({"--verbose", "--link", "tcp://127.0.0.1:" + std::to_string(printer.Port()), "echo"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // ReplyThenClose makes the loopback printer answer, and that answer is what --verbose reports
    // as Set success.
    EXPECT_EQ(run.err, "Set success\n");  // the diagnostic lines go straight to the process's stderr
}

TEST_F(CliRunnerTest, FileLinkAppendsTheExactBytes) {
    const std::string path = std::string(KELVAD_TEST_OUTPUT_DIR) + "/cli_runner_file_link.bin";
    std::filesystem::create_directories(KELVAD_TEST_OUTPUT_DIR);
    // Removed first because the link appends. After the two calls the file holds "AB" from vxm
    // name, then "1F 01" from echo with one positional.
    std::filesystem::remove(path);
    EXPECT_EQ(Call({"--link", "file:" + path, "vxm", "name", "AB"}).status, 0);
    EXPECT_EQ(Call({"--link", "file:" + path, "echo", "x"}).status, 0);
    std::ifstream file(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, std::string("AB\x1F\x01", 4));

    // A folder that does not exist makes the open fail, which is reported with the path and the
    // system's error text, and a failure status.
    const CliCall missingFolder = Call({"--link", "file:/nonexistent-dir/x.bin", "echo"});
    EXPECT_EQ(missingFolder.status, kExitFailure);
    EXPECT_EQ(missingFolder.err, "kelvad-printer: Set fail: /nonexistent-dir/x.bin: No such file or directory\n");
}

}  // namespace
}  // namespace kelvad::cli
