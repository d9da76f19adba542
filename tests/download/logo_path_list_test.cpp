/*
 * Tests that LogoPathList keeps each exact, case-sensitive path once in insertion order and that
 * Remove takes an index and fails past the end. They also check that the list holds at most 64
 * paths and measures a path's length in characters, not bytes. NoticeFor turns a refusing
 * AddResult into a notice carrying its message id.
 */
#include "download/logo_path_list.h"

#include <gtest/gtest.h>

namespace kelvad {
namespace {

using Add = LogoPathList::AddResult;

TEST(LogoPathList, KeepsEachExactPathOnceInOrder) {
    LogoPathList list;
    EXPECT_EQ(list.Add("/logos/a.bmp"), Add::Added);
    EXPECT_EQ(list.Add("/logos/a.bmp"), Add::AlreadyListed);
    EXPECT_EQ(list.Add("/logos/A.bmp"), Add::Added);  // exact comparison: case counts
    EXPECT_EQ(list.Add("/logos/b.bmp"), Add::Added);
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/logos/a.bmp", "/logos/A.bmp", "/logos/b.bmp"}));

    // Removing index 1 drops A.bmp and moves b.bmp down to index 1, so index 2 is then past the
    // end.
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/logos/a.bmp", "/logos/b.bmp"}));
    EXPECT_FALSE(list.Remove(2));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Remove(0));
}

TEST(LogoPathList, Takes64AndRefusesEveryFurtherFileWithItsBox) {
    LogoPathList list;
    int refused = 0;
    for (int i = 0; i < 70; ++i) {
        const std::string path = "/logos/" + std::to_string(i) + ".bmp";
        const Add result = list.Add(path);
        // NoticeFor gives a notice only for a refused Add, so refusals here come from paths 64 to
        // 69.
        if (auto notice = LogoPathList::NoticeFor(result, path)) {
            EXPECT_EQ(result, Add::Full);
            EXPECT_EQ(notice->messageId, "PO_GSTR_LOGO_LIST_MAX");
            ++refused;
        }
    }
    EXPECT_EQ(list.Count(), 64u);
    EXPECT_EQ(refused, 6);
    EXPECT_EQ(list.Paths().back(), "/logos/63.bmp");
}

TEST(LogoPathList, RefusesAPathLongerThanASlot) {
    LogoPathList list;
    // At 259 characters this is the longest path accepted; adding "y" makes 260 and is TooLong.
    const std::string fits = "/" + std::string(258, 'x');
    // 259 characters in more bytes: counted as characters.
    std::string wide = "/";
    for (int i = 0; i < 258; ++i) wide += "\xC3\xA9";  // é
    EXPECT_EQ(list.Add(fits), Add::Added);
    EXPECT_EQ(list.Add(wide), Add::Added);
    EXPECT_EQ(list.Add(fits + "y"), Add::TooLong);
    EXPECT_EQ(LogoPathList::NoticeFor(Add::TooLong, fits)->messageId, "PO_GSTR_LOGO_PATH_TOO_LONG");
    EXPECT_EQ(list.Count(), 2u);
}

}  // namespace
}  // namespace kelvad
