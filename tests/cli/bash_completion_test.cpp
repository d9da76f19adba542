// The bash completion of kelvad-printer as an operator meets it: the script
// the build writes (kelvad-printer --bash-completion) is loaded by bash with
// bash-completion, and the completion function runs on a command line split
// as bash splits it; what it offers is then read back through bash, as the
// words the program would get.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/prerequisite.h"
#include "tests/support/run_program.h"

namespace {

using kelvad::test::ProgramRun;
using kelvad::test::RunProgram;

const std::string kProgram = std::string(KELVAD_BIN_DIR) + "/kelvad-printer";
const std::string kScript = std::string(KELVAD_BIN_DIR) + "/../completions/kelvad-printer";
const char* const kBashCompletion = "/usr/share/bash-completion/bash_completion";

// COMP_WORDS as bash makes them: blanks end a word outside quotes, and ':' and
// '=' (of COMP_WORDBREAKS) are words of their own; quotes stay in the word.
std::vector<std::string> BashWords(const std::string& line) {
    std::vector<std::string> words{""};
    char quote = 0;
    for (char c : line) {
        if (quote) {
            if (c == quote) quote = 0;
            words.back() += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            words.back() += c;
        } else if (c == ' ') {
            if (!words.back().empty()) words.emplace_back();
        } else if (c == ':' || c == '=') {
            if (!words.back().empty()) words.emplace_back();
            words.back() += c;
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    // The cursor right after a ':' or '=' stands in that word.
    if (words.size() > 1 && words.back().empty() && line.back() != ' ') words.pop_back();
    return words;
}

// What pressing Tab at the end of `line` ("kelvad-printer ..." with the
// program's path put in) offers, each reply read back by bash as a word when
// `asWords`, else as bash would insert it.
std::vector<std::string> Offered(const std::string& line, bool asWords = true) {
    const std::string typed = kProgram + line.substr(std::string("kelvad-printer").size());
    std::vector<std::string> argv = {"/bin/bash", "-c", R"(
        source "$1"; source "$2"; as_words=$3; shift 3
        COMP_LINE=$1; COMP_POINT=${#COMP_LINE}; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _kelvad_printer
        for reply in "${COMPREPLY[@]}"; do
            if [ "$as_words" = 1 ]; then eval "printf '%s\n' $reply"; else printf '%s\n' "$reply"; fi
        done)",
                                     "bash", kBashCompletion, kScript, asWords ? "1" : "0", typed};
    for (const auto& word : BashWords(typed)) argv.push_back(word);
    const ProgramRun run = RunProgram(argv, {}, std::chrono::seconds(60));
    EXPECT_EQ(run.status, 0) << line << ": " << run.err;
    std::vector<std::string> offered;
    std::istringstream lines(run.out);
    for (std::string reply; std::getline(lines, reply);) offered.push_back(reply);
    std::sort(offered.begin(), offered.end());
    return offered;
}

using Words = std::vector<std::string>;

class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        KELVAD_REQUIRE(std::filesystem::exists(kBashCompletion), "bash-completion is not installed");
        ASSERT_TRUE(std::filesystem::exists(kScript)) << kScript << " was not written by the build";
    }
};

TEST_F(BashCompletion, OffersCommandsOptionsEntriesAndLinkForms) {
    struct Case {
        const char* line;
        Words offered;
    };
    const Case cases[] = {
        // Commands, and the words of a group.
        {"kelvad-printer ba", {"barcode2d", "base"}},
        {"kelvad-printer --dry-run vxm ", {"model", "name", "params"}},
        {"kelvad-printer net d", {"dhcp", "duplex"}},
        // Options of the command, and a command that goes on with an option's form.
        {"kelvad-printer base --cod", {"--code-page"}},
        {"kelvad-printer logos --pre", {"--preview"}},
        {"kelvad-printer --ver", {"--verbose", "--version"}},
        // List entries, any case, separate or after '='.
        {"kelvad-printer base --code-page cp43", {"CP437 [U.S.A., Standard Europe]"}},
        {"kelvad-printer base --code-page=CP755", {"CP755 [East Europe\xEF\xBC\x8CLatvian 2]"}},
        {"kelvad-printer vxm params --font B", {"B-9*24"}},
        {"kelvad-printer net dhcp --dhcp ", {"Disable", "Enable"}},
        {"kelvad-printer base --buzzer o", {"off", "on"}},
        {"kelvad-printer emulation sp", {"speed"}},
        {"kelvad-printer barcode2d ", {"disable", "enable"}},
        // Link forms, before the command and after it.
        {"kelvad-printer --link se", {"serial:"}},
        {"kelvad-printer --link=t", {"tcp://"}},
        {"kelvad-printer selftest --link ", {"cups:", "file:", "lp:", "serial:", "tcp://", "usb", "usb:"}},
        // Nothing where free text goes.
        {"kelvad-printer raw 1B ", {}},
        {"kelvad-printer --link tcp://127.0.0.1 selftest ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Offered(c.line), c.offered) << c.line;
}

TEST_F(BashCompletion, EntriesInsideAnOpenQuoteAreLeftUnescaped) {
    EXPECT_EQ(Offered("kelvad-printer base --code-page \"CP43", false), Words{"CP437 [U.S.A., Standard Europe]"});
    // Without the quote, the blanks and brackets are escaped.
    const Words escaped = Offered("kelvad-printer base --code-page CP43", false);
    ASSERT_EQ(escaped.size(), 1u);
    EXPECT_NE(escaped[0].find("\\ "), std::string::npos) << escaped[0];
}

TEST_F(BashCompletion, FilesWhereTheCommandTakesThem) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "kelvad-completion";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "printer-v2.bin") << "x";
    const std::string file = (folder / "printer-v2.bin").string();
    const std::string start = (folder / "printer-").string();

    EXPECT_EQ(Offered("kelvad-printer --link usb firmware " + start), Words{file});
    EXPECT_EQ(Offered("kelvad-printer apply --targets " + start), Words{file});
    // After a device link's colon, the device's path.
    EXPECT_EQ(Offered("kelvad-printer --link file:" + start), Words{file});
    std::filesystem::remove_all(folder);
}

}  // namespace
