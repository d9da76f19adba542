// The floor the command-line tool's start is measured against
// (bench/startup_bench.sh): a C++ program that writes one line and ends.
#include <iostream>

int main() {
    std::cout << "1F 73 02 00 00 00 00 00 FF 00 00\n";
    return 0;
}
