/*
 * Tests the machine settings store through four calls. ReadMachineString reads a value for
 * changing and refuses when the file could not be written. WriteMachineString replaces a key's
 * line inside a read-modify-write of the whole file. LookUpMachineString is the transport's read,
 * which yields an empty value wherever the other two refuse. LeadingDecimal takes the number at
 * the front of a stored text. Each test gets a private file from TempMachineSettings, whose Write,
 * PointAt and chmod calls set up the content, path and rights before the calls under test run.
 */
#include "link/machine_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/prerequisite.h"
#include "tests/support/temp_machine_settings.h"

namespace kelvad {
namespace {

using test::TempMachineSettings;

// The value as a process that may change it reads it, or "refused: " and why.
std::string Read() {
    auto text = ReadMachineString(kTransmissionRetryTimeout);
    // On refusal the notice's text and detail are joined, so one string comparison checks both; a
    // symbolic link at the file's place, for example, gives "refused: Can't configure port -
    // <path> is a symbolic link".
    if (!text) return "refused: " + text.notice().Text() + " - " + text.notice().detail;
    return *text;
}

bool Write(const std::string& text) {
    // Only success or failure counts here; the notice itself is checked where a test calls
    // WriteMachineString directly.
    return WriteMachineString(kTransmissionRetryTimeout, text).ok();
}

TEST(MachineSettings, AMissingFileReadsEmptyAndIsCreatedByTheFirstWrite) {
    TempMachineSettings settings;
    EXPECT_EQ(Read(), "");
    // Reading a missing file is not a refusal: it yields an empty value and leaves the file
    // absent, and the first write creates it with a single "Key=value" line.
    EXPECT_FALSE(settings.Exists()) << "reading creates nothing";

    ASSERT_TRUE(Write("25"));
    EXPECT_EQ(settings.Content(), "TransmissionRetryTimeout=25\n");
    EXPECT_EQ(Read(), "25");
    EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "25");
}

TEST(MachineSettings, ValuesReadAsStored) {
    struct Case {
        const char* content;
        const char* value;
    };
    // Spaces around the key are ignored and a trailing "\r" is dropped, but spaces inside the
    // value stay ("12 s"). Commented lines and keys that only start with the name
    // ("TransmissionRetryTimeoutX") do not count, the first of two duplicate lines wins, and a
    // last line without a newline still reads.
    const Case cases[] = {
        {"TransmissionRetryTimeout=45\n", "45"},
        {"TransmissionRetryTimeout=\n", ""},
        {"TransmissionRetryTimeout=abc", "abc"},
        {"TransmissionRetryTimeout=12 s\r\n", "12 s"},
        {" TransmissionRetryTimeout =7\n", "7"},
        {"# TransmissionRetryTimeout=1\nTransmissionRetryTimeoutX=3\nOther=4\n", ""},
        {"TransmissionRetryTimeout=1\nTransmissionRetryTimeout=2\n", "1"},
        {"", ""},
    };
    TempMachineSettings settings;
    for (const auto& c : cases) {
        // Each Write replaces the whole file content, so every case starts from its own text, and
        // both readers must agree on every case.
        settings.Write(c.content);
        EXPECT_EQ(Read(), c.value) << c.content;
        EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), c.value) << c.content;
    }
}

TEST(MachineSettings, WritingReplacesTheValueAndKeepsEverythingElse) {
    TempMachineSettings settings;
    settings.Write("# kept\nOther=1\nTransmissionRetryTimeout=90\n TransmissionRetryTimeout = 5\nLast=x");
    ::chmod(settings.path().c_str(), 0640);

    // The first key line is rewritten in its place and the later duplicate (with spaces) is
    // dropped; the last line gains a newline, and every other line keeps its order.
    ASSERT_TRUE(Write(""));
    EXPECT_EQ(settings.Content(), "# kept\nOther=1\nTransmissionRetryTimeout=\nLast=x\n");

    struct stat st {};
    ASSERT_EQ(::stat(settings.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permissions";
    int entries = 0;
    // The folder must hold only the settings file afterwards, so nothing created beside it during
    // the write may remain.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(settings.folder())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(MachineSettings, TextWithALineBreakIsNotStored) {
    TempMachineSettings settings;
    settings.Write("TransmissionRetryTimeout=10\n");
    // A value containing "\n" or "\r" would otherwise add a line of its own, such as a second key
    // "Other=2", so the write is refused and the file stays as it was.
    EXPECT_FALSE(Write("1\nOther=2"));
    EXPECT_FALSE(Write("1\r"));
    EXPECT_EQ(settings.Content(), "TransmissionRetryTimeout=10\n");
}

TEST(MachineSettings, AFileThatCannotBeWrittenCannotBeReadEither) {
    TempMachineSettings settings;
    std::filesystem::create_directory(settings.folder() + "/a-folder");
    for (const std::string& path :
         {settings.folder() + "/missing/deeper/machine.conf", settings.folder() + "/a-folder"}) {
        // Two missing folder levels, or a folder standing where the file should be, make both
        // reads and writes refuse, and the transport's read yields empty.
        settings.PointAt(path);
        EXPECT_EQ(Read().rfind("refused: Can't configure port - ", 0), 0u) << path;
        EXPECT_FALSE(Write("5")) << path;
        EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "");
    }
    // The refused write creates no folders at all, unlike a single missing level, which the next
    // test shows being created.
    EXPECT_FALSE(std::filesystem::exists(settings.folder() + "/missing"));
}

TEST(MachineSettings, AFreshInstallationGetsItsSettingsFolderOnTheFirstWrite) {
    TempMachineSettings settings;
    settings.PointAt(settings.folder() + "/kelvad-printer-tool/machine.conf");
    // Here only the last folder is missing and its parent exists, so reading is not refused and
    // the first write makes the folder.
    EXPECT_EQ(Read(), "") << "the folder can be made here";
    ASSERT_TRUE(Write("20"));
    EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "20");
}

// Runs `checks` with the rights of an ordinary user: in a child that gives up
// root when the test runs as root, so the permission checks are exercised in CI too.
void ExpectAsOrdinaryUser(const std::function<bool()>& checks) {
    // When the test runs without root, the checks run in this process with the user's own rights.
    if (!test::IsRoot()) {
        EXPECT_TRUE(checks());
        return;
    }
    // A death-test child drops its group before its user, since after setuid it could no longer
    // change the group. Exit code 3 means the drop failed, 1 means the checks failed, and only 0
    // passes.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            std::_Exit(checks() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MachineSettings, PermissionsDecideForAnOrdinaryUser) {
    TempMachineSettings settings;
    ::chmod(settings.folder().c_str(), 0755);
    settings.Write("TransmissionRetryTimeout=30\n");
    ::chmod(settings.path().c_str(), 0444);
    // A file with mode 0444 in a writable folder: reading for changing and writing both refuse,
    // while LookUpMachineString still returns the stored "30".
    ExpectAsOrdinaryUser([] {
        // a read-only file: neither read for changing nor written, but the transport still reads it
        return !ReadMachineString(kTransmissionRetryTimeout) && !Write("5") &&
               LookUpMachineString(kTransmissionRetryTimeout) == "30";
    });

    ::unlink(settings.path().c_str());
    ::chmod(settings.folder().c_str(), 0555);
    // With the file removed and the folder at 0555, no new file can be created, so reading for
    // changing refuses as well. The folder is opened again afterwards so the temporary folder can
    // be cleaned up.
    ExpectAsOrdinaryUser([] {  // a folder that takes no new file
        return !ReadMachineString(kTransmissionRetryTimeout) && !Write("5");
    });
    ::chmod(settings.folder().c_str(), 0755);
}

// What stands at the file's place is refused, never followed, read into
// memory without bound, or replaced: a link (to a file with settings), a FIFO
// (whose opening would block), a file too large to be settings.
TEST(MachineSettings, RefusesWhatIsNotASettingsFile) {
    TempMachineSettings settings;
    const std::string target = settings.folder() + "/target.conf";
    const std::string targetContent = "TransmissionRetryTimeout=7\n";
    std::ofstream(target) << targetContent;
    struct Case {
        std::function<void(const std::string&)> place;
        const char* reason;
    };
    const Case cases[] = {
        {[&](const std::string& path) { std::filesystem::create_symlink(target, path); }, " is a symbolic link"},
        {[](const std::string& path) { ::mkfifo(path.c_str(), 0644); }, " is not a regular file"},
        {[](const std::string& path) {
             // A valid line followed by the maximum number of '#' bytes, so the file is over the
             // limit by exactly that line's length.
             std::ofstream(path) << "TransmissionRetryTimeout=7\n" << std::string(kMachineSettingsMaxBytes, '#');
         },
         " is larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        // std::filesystem::remove deletes a link itself and not its target, so the target file
        // survives from case to case.
        std::filesystem::remove(settings.path());
        c.place(settings.path());
        // symlink_status does not follow the link; the kind is recorded here so it can be checked
        // afterwards that the same object is still in place.
        const auto kind = std::filesystem::symlink_status(settings.path()).type();
        EXPECT_EQ(Read(), "refused: Can't configure port - " + settings.path() + c.reason);
        const Outcome written = WriteMachineString(kTransmissionRetryTimeout, "9");
        ASSERT_FALSE(written.ok()) << c.reason;
        // The write notice reads "Can't config port", while the read refusal reads "Can't
        // configure port"; the detail is the same in both.
        EXPECT_EQ(written.notice()->Text(), "Can't config port");
        EXPECT_EQ(written.notice()->detail, settings.path() + c.reason);
        EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "") << c.reason;
        EXPECT_EQ(std::filesystem::symlink_status(settings.path()).type(), kind) << "left in its place";
    }
    // The last case's oversized file is still in place and unchanged in size after both the read
    // and the write.
    EXPECT_EQ(settings.Content().size(), targetContent.size() + kMachineSettingsMaxBytes);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), targetContent) << "the link's target is untouched";
}

// Writers of different values at the same time: each read-modify-write
// happens whole, so no value is lost.
TEST(MachineSettings, WritersAtOnceLoseNothing) {
    // Six threads each write their own key fifteen times. If two read-modify-writes overlapped,
    // one thread's rewrite of the whole file could drop another thread's line.
    TempMachineSettings settings;
    constexpr int kWriters = 6;
    constexpr int kRounds = 15;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([w, &failures] {
            for (int round = 0; round < kRounds; ++round) {
                if (!WriteMachineString("Writer" + std::to_string(w), std::to_string(round)).ok()) ++failures;
            }
        });
    }
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    for (int w = 0; w < kWriters; ++w) {
        // Each key must end at its last round, 15 - 1 = 14.
        EXPECT_EQ(LookUpMachineString("Writer" + std::to_string(w)), std::to_string(kRounds - 1)) << w;
    }
}

TEST(MachineSettings, LeadingDecimalNumber) {
    struct Case {
        const char* text;
        const char* number;
    };
    const Case cases[] = {
        {"", "0"},       {"abc", "0"},    {"90", "90"},
        {"0030s", "30"}, {"000", "0"},    {" 5", "0"},
        {"-5", "0"},     {"12 34", "12"}, {"99999999999999999999", "99999999999999999999"},
    };
    // LeadingDecimal keeps the leading run of digits without its leading zeros ("0030s" gives
    // "30"). It gives "0" when there are no digits or only zeros, when the text starts with a
    // space or a minus sign, and it passes a twenty-digit run through unchanged with no numeric
    // limit.
    for (const auto& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace kelvad
