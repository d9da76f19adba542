#pragma once
// A test that needs root, a daemon or a tool skips with its reason on a
// developer's machine, and fails in CI (CI=true), where the prerequisite must
// be there.

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kelvad::test {

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

inline bool IsRoot() {
    return geteuid() == 0;
}

}  // namespace kelvad::test

// GoogleTest: use at the top of a TEST body.
#define KELVAD_REQUIRE(condition, reason)                                      \
    do {                                                                       \
        if (!(condition)) {                                                    \
            if (::kelvad::test::InCi()) FAIL() << "missing in CI: " << reason; \
            GTEST_SKIP() << reason;                                            \
        }                                                                      \
    } while (0)

// Qt Test: use at the top of a test slot.
#define KELVAD_QREQUIRE(condition, reason)                               \
    do {                                                                 \
        if (!(condition)) {                                              \
            if (::kelvad::test::InCi()) QFAIL("missing in CI: " reason); \
            QSKIP(reason);                                               \
        }                                                                \
    } while (0)
