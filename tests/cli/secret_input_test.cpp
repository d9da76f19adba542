/*
 * Tests ReadSecretText, which reads the secret a SecretSource describes. It takes one line of
 * standard input when the source's file option is absent, all of standard input when the option is
 * "-", and the whole named file otherwise. The Read helpers build CliArgs over an input stream,
 * set the file option when asked, and turn the result into "=text" or "refused: notice", so each
 * case is one string comparison. The trailing line end is dropped, input past a byte or a
 * character limit is refused, and an unreadable source is named in the refusal with the system's
 * reason. The last test runs whole commands to see they pass these refusals on.
 */
#include "cli/secret_input.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/cli_call.h"

namespace kelvad::cli {
namespace {

using test::CallCli;

// The 255 here is the byte limit that StopsAtTheLimit probes with 255 and 256 k's. Every refusal
// from this source reads exactly "too long".
const SecretSource kKey{"key-file", "Key: ", 255, kPageFieldMaxCharacters, Notice::Literal("too long")};

// Writing in binary mode keeps a \r\n as written in the file. The full path is returned for use as
// an option value.
std::string TestFile(const std::string& name, const std::string& content) {
    const auto dir = std::filesystem::path(KELVAD_TEST_OUTPUT_DIR) / "secret_input_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << content;
    return (dir / name).string();
}

// What ReadSecretText makes of `input` on standard input (file option "-"
// or absent) or of a file named by the option.
std::string Read(std::istream& input, std::optional<std::string> file, const SecretSource& source = kKey) {
    CliArgs args(input);
    // The option name comes from the source itself, so a source with a different file option is
    // handled the same way.
    if (file) args.SetValue(std::string(source.fileOption), *file);
    auto secret = ReadSecretText(args, source);
    return secret ? "=" + *secret : "refused: " + secret.notice().Text();
}

std::string Read(const std::string& input, std::optional<std::string> file, const SecretSource& source = kKey) {
    std::istringstream stream(input);
    return Read(stream, std::move(file), source);
}

TEST(SecretInput, ALineOfStandardInputOrAWholeFile) {
    // Without the option only the first line counts. With "-", every line is kept and only the
    // last line end is dropped. An empty stream gives an empty secret, not a refusal.
    EXPECT_EQ(Read("typed key\nnext line\n", std::nullopt), "=typed key");
    EXPECT_EQ(Read("pa ss\r\n", std::nullopt), "=pa ss");
    EXPECT_EQ(Read("", std::nullopt), "=");
    EXPECT_EQ(Read("two\nlines\n", "-"), "=two\nlines");
    // Once a file is named, standard input is ignored.
    EXPECT_EQ(Read("not this\n", TestFile("key", "pa ss\r\n")), "=pa ss");
    // After a secret has been read, the process must report itself as not dumpable.
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "no core dump holds the secret";
}

// Reading stops at the limit: these sources never end, and a text one byte
// past its limit is refused whatever its line end.
TEST(SecretInput, StopsAtTheLimit) {
    // /dev/zero never ends and has no newline, so only the limit can stop the read.
    std::ifstream zeros("/dev/zero", std::ios::binary);
    EXPECT_EQ(Read(zeros, std::nullopt), "refused: too long") << "a key line from /dev/zero";
    EXPECT_EQ(Read("", "/dev/zero"), "refused: too long");
    EXPECT_EQ(Read(std::string(100000, 'k'), "-"), "refused: too long");

    const std::string longest(255, 'k');
    // 255 bytes followed by \r\n are accepted because the line end is not counted; one more byte
    // is refused from standard input and from a file alike.
    EXPECT_EQ(Read(longest + "\r\n", std::nullopt), "=" + longest);
    EXPECT_EQ(Read(longest + "\r\n", TestFile("longest", longest + "\r\n")), "=" + longest);
    EXPECT_EQ(Read(longest + "k\n", std::nullopt), "refused: too long");
    EXPECT_EQ(Read("", TestFile("longer", longest + "k")), "refused: too long");

    // A page field counts characters, not bytes: 259 two-byte characters fit, 260 do not.
    const SecretSource pin{"pin-file", "PIN: ", kPageFieldMaxCharacters * 4, kPageFieldMaxCharacters,
                           Notice::Literal("too long")};
    std::string widest;
    // Each é is two bytes, so 259 of them make 518 bytes, far under the 1036-byte limit. That
    // leaves the character limit as the one that refuses the 260th.
    for (std::size_t i = 0; i < kPageFieldMaxCharacters; ++i) widest += "\xC3\xA9";
    EXPECT_EQ(Read(widest + "\n", std::nullopt, pin), "=" + widest);
    EXPECT_EQ(Read(widest + "\xC3\xA9\n", std::nullopt, pin), "refused: too long");
}

TEST(SecretInput, AnUnreadableSourceNamesItselfAndWhy) {
    const std::string dir = std::filesystem::path(TestFile("any", "")).parent_path().string();
    // The refusal reads "cannot read", then the path, then the system's error text.
    EXPECT_EQ(Read("", dir), "refused: cannot read " + dir + ": Is a directory");
    EXPECT_EQ(Read("", dir + "/absent"), "refused: cannot read " + dir + "/absent: No such file or directory");
}

// The commands that read secrets, with the inputs that got through before.
TEST(SecretInput, CommandsRefuseWhatTheySourcesCannotCarry) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        const char* message;
    };
    // TestFile is called here only to get the test folder's path, which serves below as a key file
    // that is a directory.
    const std::string dir = std::filesystem::path(TestFile("any", "")).parent_path().string();
    // The PIN input is built with an explicit length of 9, so the zero byte inside it stays in the
    // string instead of ending the literal.
    const Case cases[] = {
        // A zero byte would end the PIN early; the reset and cut after it would run.
        {{"vxm", "name", "--device-name", "D", "--pin-file", "-"},
         std::string("12\0\x1B\x40\x1D\x56\x00\n", 9),
         "The text must not contain a zero byte"},
        {{"vxm", "name", "--device-name", "D"},
         std::string(300, '1') + "\n",
         "PIN is too long, at most 259 characters"},
        {{"vxm", "name", "--device-name", "D", "--pin-file", "/dev/zero"},
         "",
         "PIN is too long, at most 259 characters"},
        {{"wifi", "--ssid", "Shop", "--security", "wpa", "--key-file", "/dev/zero"},
         "",
         "Key is too long, at most 255 bytes"},
        {{"wifi", "--ssid", "Shop", "--security", "wpa", "--key-file", dir}, "", "Is a directory"},
    };
    for (const auto& c : cases) {
        auto arguments = c.arguments;
        // --dry-run goes first so nothing is sent. Each case must exit with kExitFailure and write
        // nothing to standard output.
        arguments.insert(arguments.begin(), "--dry-run");
        const auto call = CallCli(arguments, c.input);
        EXPECT_EQ(call.status, kExitFailure) << c.message;
        EXPECT_EQ(call.out, "") << c.message;
        EXPECT_NE(call.err.find(c.message), std::string::npos) << call.err;
    }
}

}  // namespace
}  // namespace kelvad::cli
