// Must NOT compile: a failure exists only with the notice that explains it.
#include "common/notice.h"

int main() {
    kelvad::Outcome silent;
    return silent.ok() ? 0 : 1;
}
