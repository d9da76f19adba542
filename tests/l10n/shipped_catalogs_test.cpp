// The catalogs that ship (po/de.po, po/zh_CN.po), as the build compiled them
// into bin/Lang beside the test programs, and the template generated from the
// built-in tables.

#include <gtest/gtest.h>
#include <libintl.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog_environment.h"
#include "l10n/message_catalog.h"
#include "tests/support/prerequisite.h"

namespace kelvad {
namespace {

namespace fs = std::filesystem;

// Both shipped-catalog loops walk these language names, which are also the file names of the
// sources under po.
const char* const kShippedLanguages[] = {"de", "zh_CN"};

// Joins the four built-in tables in a fixed order: FallbackTextTable, AddedTextTable,
// ListEntryTextTable, then CallerFallbackTexts. The template test compares against this order
// entry by entry, so changing the order here or in the template makes it fail.
std::vector<FallbackText> AllTableEntries() {
    std::vector<FallbackText> all(FallbackTextTable.begin(), FallbackTextTable.end());
    for (const auto& entry : AddedTextTable()) all.push_back(entry);
    for (const auto& entry : ListEntryTextTable()) all.push_back(entry);
    for (const auto& entry : CallerFallbackTexts()) all.push_back(entry);
    return all;
}

// The single-line value of a `keyword "..."` line; no escapes occur in ids.
std::string QuotedValue(const std::string& line, const std::string& keyword) {
    // Skips the keyword and the one space after it, then drops the first and last characters, the
    // quotes. For the line msgid "PO_GSTR_OK" this leaves PO_GSTR_OK, and for the header's msgid
    // "" it leaves an empty string.
    const std::string value = line.substr(keyword.size() + 1);
    return value.substr(1, value.size() - 2);
}

struct TemplateEntry {
    std::string english;  // first extracted comment
    std::string id;
    // The defaulted comparison lets EXPECT_EQ compare two vectors of entries member by member.
    bool operator==(const TemplateEntry&) const = default;
};

// Entries of a .pot or .po file, header excluded, in file order.
std::vector<TemplateEntry> ReadEntries(const fs::path& file) {
    // Keeps only the first extracted comment seen since the last msgid and clears it at each
    // msgid, so a comment never carries over to the next entry. The header, whose msgid is empty,
    // is dropped.
    std::vector<TemplateEntry> entries;
    std::ifstream in(file);
    std::string line;
    std::string english;
    while (std::getline(in, line)) {
        if (line.starts_with("#. ") && english.empty()) english = line.substr(3);
        if (line.starts_with("msgid ")) {
            const std::string id = QuotedValue(line, "msgid");
            if (!id.empty()) entries.push_back({english, id});
            english.clear();
        }
    }
    return entries;
}

// The template is looked for in the build tree, in po beside bin, not in the source tree.
const fs::path kTemplate = fs::path(KELVAD_BIN_DIR) / ".." / "po" / "PrinterConfig.pot";

// Requires equality in both content and order: each table entry must stand in the template at the
// same position, with its English text as the entry's first extracted comment.
TEST(CatalogTemplate, HoldsEveryTableIdOnceWithItsEnglishText) {
    ASSERT_TRUE(fs::exists(kTemplate)) << kTemplate;
    std::vector<TemplateEntry> expected;
    for (const auto& entry : AllTableEntries()) expected.push_back({std::string(entry.text), std::string(entry.id)});
    EXPECT_EQ(ReadEntries(kTemplate), expected);
}

TEST(ShippedCatalogs, TranslateEveryIdOfTheTemplate) {
    test::LocaleEnvironment environment;
    const auto ids = ReadEntries(kTemplate);
    ASSERT_FALSE(ids.empty());
    for (const char* language : kShippedLanguages) {
        environment.BindUnder({{"LANGUAGE", language}});
        for (const auto& entry : ids) {
            // dgettext returns its msgid unchanged when the bound catalog has no translation, so a
            // result equal to the id counts as a missing translation.
            const std::string translated = dgettext(kTextDomain, entry.id.c_str());
            EXPECT_NE(translated, entry.id) << language << " lacks a translation of " << entry.id;
        }
    }
}

TEST(ShippedCatalogs, SourcesHoldOnlyIdsOfTheTemplate) {
    std::set<std::string> known;
    for (const auto& entry : ReadEntries(kTemplate)) known.insert(entry.id);
    for (const char* language : kShippedLanguages) {
        // Reads the .po sources from the source tree, so an id left in a source after the template
        // dropped it is reported.
        for (const auto& entry : ReadEntries(fs::path(KELVAD_SOURCE_DIR) / "po" / (std::string(language) + ".po"))) {
            EXPECT_TRUE(known.contains(entry.id)) << language << ".po has the stale id " << entry.id;
        }
    }
}

// gettext takes the language from LANGUAGE, else LC_ALL, LC_MESSAGES, LANG;
// the locales named here exist as stand-ins under LOCPATH.
struct SelectionCase {
    const char* what;
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    // A nullptr field leaves that variable unset, which the nothing-set case relies on.
    const char* expected;  // the text of PO_GSTR_CANCEL
};

class LanguageSelectionTest : public ::testing::Test {
protected:
    // Links de_DE.UTF-8 and zh_CN.UTF-8 to the installed C.utf8 locale data inside the temporary
    // folder, which the test then names as LOCPATH, so setlocale accepts both names.
    void SetUp() override {
        // A locale named de_DE.UTF-8 whose data is the UTF-8 C locale's: gettext
        // only needs setlocale to accept the name.
        const fs::path cUtf8 = "/usr/lib/locale/C.utf8";
        KELVAD_REQUIRE(fs::is_directory(cUtf8), "the C.UTF-8 locale of libc-bin is missing");
        ASSERT_FALSE(temp_.path().empty());
        for (const char* name : {"de_DE.UTF-8", "zh_CN.UTF-8"}) {
            fs::create_directory_symlink(cUtf8, temp_.path() / name);
        }
    }

    test::TemporaryFolder temp_;
    test::LocaleEnvironment environment_;
};

// When LANGUAGE is set, it chooses the catalog even under C, POSIX, C.UTF-8, an uninstalled locale
// or a competing LANG. A list is tried left to right, so fr, which has no catalog, yields to
// zh_CN, and de_AT finds the de catalog. Without LANGUAGE, LC_ALL wins over LC_MESSAGES, which
// wins over LANG. When no catalog is chosen, the built-in Exit comes back.
TEST_F(LanguageSelectionTest, FollowsTheEnvironmentAsGettextDoes) {
    const SelectionCase cases[] = {
        {"LANGUAGE alone", "de", nullptr, nullptr, nullptr, "Beenden"},
        {"LANGUAGE with LC_ALL=C", "de", "C", nullptr, nullptr, "Beenden"},
        {"LANGUAGE with LANG=POSIX", "de", nullptr, nullptr, "POSIX", "Beenden"},
        {"LANGUAGE with LC_ALL=C.UTF-8", "zh_CN", "C.UTF-8", nullptr, nullptr, "\xE9\x80\x80\xE5\x87\xBA"},
        {"LANGUAGE with a locale that is not installed", "de", nullptr, nullptr, "xx_YY.UTF-8", "Beenden"},
        {"LANGUAGE as a list", "fr:zh_CN:de", nullptr, nullptr, nullptr, "\xE9\x80\x80\xE5\x87\xBA"},
        {"LANGUAGE with a territory", "de_AT", nullptr, nullptr, nullptr, "Beenden"},
        {"LANGUAGE before LANG", "zh_CN", nullptr, nullptr, "de_DE.UTF-8", "\xE9\x80\x80\xE5\x87\xBA"},
        {"LANG alone", nullptr, nullptr, nullptr, "de_DE.UTF-8", "Beenden"},
        {"LC_MESSAGES before LANG", nullptr, nullptr, "zh_CN.UTF-8", "de_DE.UTF-8", "\xE9\x80\x80\xE5\x87\xBA"},
        {"LC_ALL before LC_MESSAGES", nullptr, "de_DE.UTF-8", "zh_CN.UTF-8", nullptr, "Beenden"},
        {"language without a catalog", "fr", nullptr, nullptr, nullptr, "Exit"},
        {"nothing set", nullptr, nullptr, nullptr, nullptr, "Exit"},
        {"C.UTF-8 only", nullptr, "C.UTF-8", nullptr, nullptr, "Exit"},
    };
    // Kept outside the loop because BindUnder receives its c_str() pointer, which must stay valid
    // for every case.
    const std::string locales = temp_.path().string();
    for (const auto& c : cases) {
        environment_.BindUnder({{"LOCPATH", locales.c_str()},
                                {"LANGUAGE", c.language},
                                {"LC_ALL", c.lcAll},
                                {"LC_MESSAGES", c.lcMessages},
                                {"LANG", c.lang}});
        EXPECT_EQ(LoadText("PO_GSTR_CANCEL"), c.expected) << c.what;
    }
}

// Under LC_ALL=C the locale's character set is ASCII, yet the expected texts come back as their
// UTF-8 bytes rather than converted.
TEST(ShippedCatalogs, GermanTextsArriveAsUtf8UnderThePlainCLocale) {
    test::LocaleEnvironment environment;
    environment.BindUnder({{"LANGUAGE", "de"}, {"LC_ALL", "C"}});
    EXPECT_EQ(LoadText("PO_GSTR_TIMEOUT"), "Zeitlimit (Sekunden)");
    EXPECT_EQ(LoadText("PO_GSTR_DELETE"), "L\xC3\xB6schen");
    EXPECT_EQ(LoadText("PO_PRINTER_SET_DLG_HEART_TIME"), "Heizzeit");
}

// Free list texts are looked up as their own ids. Translated ones come back in German, and entries
// the built-in table already has follow their table ids. Texts without a translation come back
// unchanged, as all of them do under fr.
TEST(ShippedCatalogs, ListEntriesAreShownTranslatedAndOthersAsTheyStand) {
    test::LocaleEnvironment environment;
    environment.BindUnder({{"LANGUAGE", "de"}});
    EXPECT_EQ(LoadListEntryText("None"), "Keine");
    EXPECT_EQ(LoadListEntryText("Font-A"), "Schrift A");
    // Entries the built-in table already names keep their ids' translations.
    EXPECT_EQ(LoadListEntryText("Disable"), LoadText("PO_GSTR_DISABLE"));
    EXPECT_EQ(LoadListEntryText("100Mbps Full Duplex"), LoadText("PO_GSTR_100M_FULL"));
    // Without this check, the two equalities above would also hold if both calls returned the
    // English text.
    EXPECT_NE(LoadListEntryText("100Mbps Full Duplex"), "100Mbps Full Duplex");
    // Numbers, code pages and standards' names stay as they are.
    for (const char* text : {"9600", "CP437 [U.S.A., Standard Europe]", "WPA2-PSK", "A-12*24"}) {
        EXPECT_EQ(LoadListEntryText(text), text);
    }
    environment.BindUnder({{"LANGUAGE", "fr"}});
    EXPECT_EQ(LoadListEntryText("None"), "None");
}

}  // namespace
}  // namespace kelvad
