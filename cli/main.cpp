#include <cstdio>

int main() {
    std::puts("kelvad-printer");
    return 0;
}
