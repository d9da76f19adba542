#pragma once
// Catalog tests choose the language through the environment, as a user does,
// and put the test runner's environment back afterwards.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "l10n/message_catalog.h"

// glibc's counter of catalog changes: looked-up texts are cached per locale
// name, not per LANGUAGE, so a test that switches LANGUAGE inside one process
// must invalidate that cache.
extern "C" int _nl_msg_cat_cntr;

extern char** environ;

namespace kelvad::test {

// The variables through which gettext picks the language, and LOCPATH, where
// tests put stand-in locales.
inline const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LOCPATH"};

class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~LocaleEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    // Clears every locale variable, sets the given ones (nullptr value = leave
    // unset) and binds the catalog folder as the program does at start (an
    // empty folder: the program's own, Lang beside the executable).
    void BindUnder(std::initializer_list<std::pair<const char*, const char*>> variables,
                   const std::string& folder = {}) {
        for (const char* name : kLocaleVariables) unsetenv(name);
        for (const auto& [name, value] : variables) {
            if (value) setenv(name, value, 1);
        }
        ++_nl_msg_cat_cntr;
        if (folder.empty()) {
            BindMessageCatalog();
        } else {
            BindMessageCatalog(folder);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs a program found on PATH and waits for it; its exit status, or -1 when
// it could not be started.
inline int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A fresh folder under the system's temporary directory, removed on exit.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvad-l10n-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kelvad::test
