#include "link/machine_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/prerequisite.h"
#include "tests/support/temp_machine_settings.h"

namespace kelvad {
namespace {

using test::TempMachineSettings;

TEST(MachineSettings, AMissingFileReadsEmptyAndIsCreatedByTheFirstWrite) {
    TempMachineSettings settings;
    std::string text = "left over";
    ASSERT_TRUE(ReadMachineString(kTransmissionRetryTimeout, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(settings.Exists()) << "reading creates nothing";

    ASSERT_TRUE(WriteMachineString(kTransmissionRetryTimeout, "25"));
    EXPECT_EQ(settings.Content(), "TransmissionRetryTimeout=25\n");
    ASSERT_TRUE(ReadMachineString(kTransmissionRetryTimeout, text));
    EXPECT_EQ(text, "25");
    EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "25");
}

TEST(MachineSettings, ValuesReadAsStored) {
    struct Case {
        const char* content;
        const char* value;
    };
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
        settings.Write(c.content);
        std::string text = "left over";
        ASSERT_TRUE(ReadMachineString(kTransmissionRetryTimeout, text)) << c.content;
        EXPECT_EQ(text, c.value) << c.content;
        EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), c.value) << c.content;
    }
}

TEST(MachineSettings, WritingReplacesTheValueAndKeepsEverythingElse) {
    TempMachineSettings settings;
    settings.Write("# kept\nOther=1\nTransmissionRetryTimeout=90\n TransmissionRetryTimeout = 5\nLast=x");
    ::chmod(settings.path().c_str(), 0640);

    ASSERT_TRUE(WriteMachineString(kTransmissionRetryTimeout, ""));
    EXPECT_EQ(settings.Content(), "# kept\nOther=1\nTransmissionRetryTimeout=\nLast=x\n");

    struct stat st {};
    ASSERT_EQ(::stat(settings.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its permissions";
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(settings.folder())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(MachineSettings, TextWithALineBreakIsNotStored) {
    TempMachineSettings settings;
    settings.Write("TransmissionRetryTimeout=10\n");
    EXPECT_FALSE(WriteMachineString(kTransmissionRetryTimeout, "1\nOther=2"));
    EXPECT_FALSE(WriteMachineString(kTransmissionRetryTimeout, "1\r"));
    EXPECT_EQ(settings.Content(), "TransmissionRetryTimeout=10\n");
}

TEST(MachineSettings, AFileThatCannotBeWrittenCannotBeReadEither) {
    TempMachineSettings settings;
    std::filesystem::create_directory(settings.folder() + "/a-folder");
    for (const std::string& path : {settings.folder() + "/missing/machine.conf", settings.folder() + "/a-folder"}) {
        settings.PointAt(path);
        std::string text = "untouched";
        EXPECT_FALSE(ReadMachineString(kTransmissionRetryTimeout, text)) << path;
        EXPECT_EQ(text, "untouched");
        EXPECT_FALSE(WriteMachineString(kTransmissionRetryTimeout, "5")) << path;
        EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "");
    }
    EXPECT_FALSE(std::filesystem::exists(settings.folder() + "/missing"));
}

TEST(MachineSettings, PermissionsDecideForAnOrdinaryUser) {
    if (test::IsRoot()) GTEST_SKIP() << "root may write any file, so permissions cannot refuse it";
    TempMachineSettings settings;
    settings.Write("TransmissionRetryTimeout=30\n");
    ::chmod(settings.path().c_str(), 0444);
    std::string text;
    EXPECT_FALSE(ReadMachineString(kTransmissionRetryTimeout, text)) << "a read-only file";
    EXPECT_FALSE(WriteMachineString(kTransmissionRetryTimeout, "5"));
    EXPECT_EQ(LookUpMachineString(kTransmissionRetryTimeout), "30") << "the transport still reads it";

    ::unlink(settings.path().c_str());
    ::chmod(settings.folder().c_str(), 0555);
    EXPECT_FALSE(ReadMachineString(kTransmissionRetryTimeout, text)) << "a folder that takes no new file";
    EXPECT_FALSE(WriteMachineString(kTransmissionRetryTimeout, "5"));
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
    for (const auto& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace kelvad
