// Opening libcups at run time: the real library gives every call, anything
// else a notice that names what went wrong.

#include "link/cups_library.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvad {
namespace {

TEST(CupsLibraryOpening, TheSystemLibraryGivesEveryCall) {
    const Result<CupsCalls> cups = OpenCupsLibrary(kCupsLibraryName);
    ASSERT_TRUE(cups.ok()) << cups.notice().detail;
#define KELVAD_EXPECT_RESOLVED(name) EXPECT_NE(cups->name, nullptr) << #name;
    KELVAD_CUPS_CALLS(KELVAD_EXPECT_RESOLVED)
#undef KELVAD_EXPECT_RESOLVED
    EXPECT_GT(cups->ippPort(), 0);
}

TEST(CupsLibraryOpening, ALibraryThatCannotServeSaysWhy) {
    struct Case {
        const char* library;
        std::string detailStart;
    };
    for (const Case& c : {Case{"libkelvad-no-cups.so.2", "libkelvad-no-cups.so.2: cannot open shared object file"},
                          Case{"libz.so.1", "libz.so.1 lacks cupsCancelJob2, cupsCreateJob, "}}) {
        const Result<CupsCalls> cups = OpenCupsLibrary(c.library);
        ASSERT_FALSE(cups.ok()) << c.library;
        EXPECT_EQ(cups.notice().messageId, "PO_GSTR_CUPS_UNAVAILABLE");
        EXPECT_EQ(cups.notice().detail.rfind(c.detailStart, 0), 0u) << cups.notice().detail;
    }
}

}  // namespace
}  // namespace kelvad
