// Must NOT compile under -Werror=unused-result: an outcome dropped unread is a
// failure nobody is told about.
#include "common/notice.h"

namespace {
kelvad::Outcome Send() { return kelvad::Outcome::Failure(kelvad::Notice::Error("PO_GSTR_SET_FAIL")); }
}  // namespace

int main() {
    Send();
}
