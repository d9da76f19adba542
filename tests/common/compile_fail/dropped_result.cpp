// Must NOT compile under -Werror=unused-result: a result dropped unread may
// be a refusal nobody is told about.
#include "common/result.h"

namespace {
kelvad::Result<int> Parse() { return kelvad::Notice::Error("PO_GSTR_SET_FAIL"); }
}  // namespace

int main() {
    Parse();
}
