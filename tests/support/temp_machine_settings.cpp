/*
 * Gives each test its own settings file. A unique folder is made with mkdtemp, and the environment
 * variable points at machine.conf inside it. The destructor restores the variable's earlier value,
 * or unsets it, then deletes the folder.
 */
#include "tests/support/temp_machine_settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/machine_settings.h"

namespace kelvad::test {

TempMachineSettings::TempMachineSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvad-machine-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer.
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    path_ = folder_ + "/machine.conf";
    // hadPrevious_ tells unset apart from set to empty, so the destructor restores either state
    // exactly.
    if (const char* previous = std::getenv(kMachineSettingsEnvironment)) {
        hadPrevious_ = true;
        previous_ = previous;
    }
    PointAt(path_);
}

TempMachineSettings::~TempMachineSettings() {
    if (hadPrevious_) {
        ::setenv(kMachineSettingsEnvironment, previous_.c_str(), 1);
    } else {
        ::unsetenv(kMachineSettingsEnvironment);
    }
    std::error_code ignored;
    // Owner permissions are restored first, so remove_all can delete a folder a test made
    // unreadable; errors are ignored.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

void TempMachineSettings::PointAt(const std::string& path) {
    ::setenv(kMachineSettingsEnvironment, path.c_str(), 1);
}

void TempMachineSettings::Write(const std::string& content) const {
    // The whole file is replaced, in binary mode, so line endings are written as given.
    std::ofstream(path_, std::ios::binary) << content;
}

std::string TempMachineSettings::Content() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempMachineSettings::Exists() const {
    return std::filesystem::exists(path_);
}

}  // namespace kelvad::test
