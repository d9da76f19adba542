#pragma once
// Runs a program to its end, as a user or a script would, and keeps what it
// printed. Bounded: a program still running after `timeout` is killed.

#include <chrono>
#include <string>
#include <vector>

namespace kelvad::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when killed or not started
    std::string out;
    std::string err;
};

// argv[0] is the program's path. The environment is this process's plus
// `extraEnvironment` ("NAME=value", later ones win).
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {},
                      std::chrono::seconds timeout = std::chrono::seconds(30));

}  // namespace kelvad::test
