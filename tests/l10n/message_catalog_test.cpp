// LoadText against a real compiled catalog (tests/l10n/test_catalog.po,
// compiled with msgfmt for the made-up language "xx").

#include "l10n/message_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalog_environment.h"
#include "tests/support/prerequisite.h"

namespace kelvad {
namespace {

namespace fs = std::filesystem;

// Each test starts with a fresh temporary folder holding Lang/xx/LC_MESSAGES/PrinterConfig.mo,
// compiled from the test catalog, and with environment_ bound to LANGUAGE=xx and that Lang folder.
// A test may rebind environment_ to another language.
class MessageCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty()) << "no temporary folder";
        const fs::path messages = temp_.path() / "Lang" / "xx" / "LC_MESSAGES";
        fs::create_directories(messages);
        const int status =
            test::RunProgram({"msgfmt", "--check", "--output-file=" + (messages / "PrinterConfig.mo").string(),
                              KELVAD_SOURCE_DIR "/tests/l10n/test_catalog.po"});
        // A RunProgram status of -1 is read as msgfmt not being available and reported through
        // KELVAD_REQUIRE. Any other nonzero status means msgfmt, run with --check, refused the
        // catalog, and the test fails.
        KELVAD_REQUIRE(status != -1, "msgfmt (Debian package gettext) is not installed");
        ASSERT_EQ(status, 0) << "msgfmt rejected the test catalog";
        environment_.BindUnder({{"LANGUAGE", "xx"}}, (temp_.path() / "Lang").string());
    }

    // Declared before environment_, so the folder is destroyed after it, since members are
    // destroyed in reverse order of declaration.
    test::TemporaryFolder temp_;
    test::LocaleEnvironment environment_;
};

TEST_F(MessageCatalogTest, TranslationComesBackAsTheExactUtf8Bytes) {
    // "Übernommen 设置成功 🖨"
    EXPECT_EQ(LoadText("PO_GSTR_SET_SUCCESS"),
              "\xC3\x9C"
              "bernommen "
              "\xE8\xAE\xBE\xE7\xBD\xAE\xE6\x88\x90\xE5\x8A\x9F"
              " "
              "\xF0\x9F\x96\xA8");
}

TEST_F(MessageCatalogTest, LongTranslationIsNotCut) {
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += "注意：搜索到打印机后，请先选择打印机，再进行其他操作。";
    // The sentence is 27 characters of three UTF-8 bytes each, 81 bytes, so eight copies make 648.
    // The assertion pins that length before the text is compared with the catalog's.
    ASSERT_EQ(expected.size(), 648u);
    EXPECT_EQ(LoadText("PO_GSTR_STATIC_NOTICE"), expected);
}

struct LookupCase {
    const char* what;
    const char* id;
    const char* current;
    const char* expected;
};

// The cases trace the lookup order: a catalog translation first, then the built-in English text,
// then the caller's current text. Empty and fuzzy entries do not count as translations, so they
// fall back to English. Ids keep their case, so po_gstr_set_success keeps the caller's text while
// po_gstr_cancel finds its own entry. An empty id gives the caller's text rather than the header
// msgfmt stores under the empty msgid.
TEST_F(MessageCatalogTest, CatalogThenBuiltInTextThenCallersText) {
    const LookupCase cases[] = {
        {"translation equal to its id", "PO_GSTR_SET_FAIL", "", "Set fail"},
        {"entry with empty msgstr", "PO_GSTR_OK", "", "OK"},
        {"fuzzy entry", "PO_GSTR_ADD", "", "Add"},
        {"id absent, only its lower-case twin there", "PO_GSTR_CANCEL", "previous", "Exit"},
        {"own table, translated", "PO_GSTR_SENDING", "", "Wird gesendet"},
        {"own table, untranslated", "PO_GSTR_NUMBER_TOO_LARGE", "", "The number is too large"},
        {"no built-in text, translated", "PO_IDC_STATIC_QUEUE_NUMBER", "Sequence Number:", "Folgenummer:"},
        {"no built-in text, fresh text", "PO_PRINTER_SET_DLG_OTHER", "", ""},
        {"no built-in text, reused text", "PO_PRINTER_SET_DLG_OTHER", "BIG5", "BIG5"},
        {"listed id in lower case", "po_gstr_set_success", "previous", "previous"},
        {"lower-case id that the catalog holds", "po_gstr_cancel", "", "lower-case entry"},
        {"empty id, not the catalog header", "", "previous", "previous"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadText(c.id, c.current), c.expected) << c.what;
    }
}

// Lang holds no folder for fr, so rebinding to it leaves the built-in English text and, for an id
// without one, the caller's text.
TEST_F(MessageCatalogTest, LanguageWithoutCatalogShowsBuiltInTexts) {
    environment_.BindUnder({{"LANGUAGE", "fr"}}, (temp_.path() / "Lang").string());
    EXPECT_EQ(LoadText("PO_GSTR_SET_SUCCESS"), "Set success");
    EXPECT_EQ(LoadText("PO_IDC_STATIC_QUEUE_NUMBER", "Sequence Number:"), "Sequence Number:");
}

TEST(MessageCatalogWithoutFolder, ShowsBuiltInEnglish) {
    test::TemporaryFolder temp;
    test::LocaleEnvironment environment;
    environment.BindUnder({{"LANGUAGE", "de"}}, (temp.path() / "no-such-folder" / "Lang").string());
    EXPECT_EQ(LoadText("PO_GSTR_SET_SUCCESS"), "Set success");
    EXPECT_EQ(LoadText("PO_GSTR_CANCEL"), "Exit");
    EXPECT_EQ(LoadText("PO_PRINTER_SET_DLG_OTHER", "BIG5"), "BIG5");
}

// The error_code overload of fs::equivalent reports a missing path through error instead of
// throwing, and its message goes into the failure text.
TEST(DefaultCatalogDirectory, IsLangBesideTheRunningExecutable) {
    // Test programs land in the build tree's bin/, beside the compiled catalogs.
    const fs::path folder = DefaultCatalogDirectory();
    EXPECT_EQ(folder.filename(), "Lang");
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(folder.parent_path(), KELVAD_BIN_DIR, error)) << folder << " " << error.message();
}

}  // namespace
}  // namespace kelvad
