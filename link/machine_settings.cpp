#include "link/machine_settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "common/file_descriptor.h"
#include "common/text.h"

namespace kelvad {
namespace {

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// How long a writer waits for another to finish before giving up.
constexpr auto kLockWait = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// Why the process cannot change the file: empty when it can.
using Refusal = std::optional<std::string>;

std::string Reason(const std::string& path, int error) {
    return path + ": " + OsReason(error);
}

Refusal WritableFolderRefusal(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return Reason(folder, errno);
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Reason(folder, errno);
    return std::nullopt;
}

// The file may be changed by this process: it is a regular file (not a link to
// one) that can be read and written, or it is missing and its folder lets us
// create it. A fresh installation has no settings folder yet: one who may
// create it there (the administrator, as for the machine's other settings) may
// change the settings.
Refusal ChangeRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return path + " is a symbolic link";
        if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
        if (::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0) return Reason(path, errno);
        return std::nullopt;
    }
    if (errno != ENOENT) return Reason(path, errno);
    const std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT) return Reason(folder, errno);
        return WritableFolderRefusal(FolderOf(folder));
    }
    return WritableFolderRefusal(folder);
}

// The whole file, empty when it does not exist. A link is not followed, and a
// FIFO or device does not block the opening; both are refused, as is a file
// too large to be settings.
Refusal ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP) return path + " is a symbolic link";
        return Reason(path, errno);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return Reason(path, errno);
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    const std::string tooLarge = path + " is larger than " + std::to_string(kMachineSettingsMaxBytes) + " bytes";
    if (static_cast<std::size_t>(st.st_size) > kMachineSettingsMaxBytes) return tooLarge;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
            if (content.size() > kMachineSettingsMaxBytes) return tooLarge;  // it grew since fstat
        } else if (n == 0) {
            return std::nullopt;
        } else if (errno != EINTR) {
            return Reason(path, errno);
        }
    }
}

// Holds the settings folder's lock while it lives: the file itself is replaced
// by every write, so a lock on it would guard a file that is no longer there.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd_.valid()) {
            refusal_ = Reason(folder, errno);
            return;
        }
        const auto end = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                refusal_ = Reason(folder, errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= end) {
                refusal_ = "another program is still changing the settings in " + folder;
                return;
            }
            std::this_thread::sleep_for(kLockRetry);
        }
    }
    // Closing the descriptor releases the lock.
    const Refusal& refusal() const { return refusal_; }

private:
    UniqueFd fd_;
    Refusal refusal_;
};

std::vector<std::string> SplitLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        auto end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The value of `line` when it is "valueName=value".
std::optional<std::string> ValueOf(const std::string& line, const std::string& valueName) {
    auto equals = line.find('=');
    if (equals == std::string::npos || TrimBlanks(std::string_view(line).substr(0, equals)) != valueName) {
        return std::nullopt;
    }
    std::string value = line.substr(equals + 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return value;
}

std::string FindValue(const std::string& content, const std::string& valueName) {
    for (const auto& line : SplitLines(content)) {
        if (auto value = ValueOf(line, valueName)) return *value;
    }
    return {};
}

// Replaces `path` by `content` in one rename, so a reader never sees half a file.
Refusal ReplaceFile(const std::string& path, const std::string& content) {
    std::string temporary = FolderOf(path) + "/.machine-settings.XXXXXX";
    UniqueFd file(::mkstemp(temporary.data()));
    if (!file.valid()) return Reason(FolderOf(path), errno);
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0) {
        ::fchmod(file.get(), old.st_mode & 07777);
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
            // Only a privileged process can keep another owner; the file stays usable.
        }
    } else {
        ::fchmod(file.get(), 0644);
    }
    int error = WriteAll(file.get(), content.data(), content.size());
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Reason(path, error);
    }
    return std::nullopt;
}

// Reads the file for a process that may change it.
Refusal ReadForChange(const std::string& path, std::string& content) {
    if (auto refusal = ChangeRefusal(path)) return refusal;
    return ReadWholeFile(path, content);
}

std::string Updated(const std::string& content, const std::string& valueName, const std::string& text) {
    std::string updated;
    bool stored = false;
    for (const auto& line : SplitLines(content)) {
        if (ValueOf(line, valueName)) {
            if (stored) continue;  // a later duplicate would contradict the new value
            updated += valueName + "=" + text + "\n";
            stored = true;
        } else {
            updated += line + "\n";
        }
    }
    if (!stored) updated += valueName + "=" + text + "\n";
    return updated;
}

Outcome WriteRefused(std::string reason) {
    return Outcome::Failure(Notice::Error("PO_GSTR_CONFIG_PORT_ERROR", std::move(reason)));
}

}  // namespace

std::string MachineSettingsPath() {
    const char* overridden = std::getenv(kMachineSettingsEnvironment);
    return overridden && *overridden ? std::string(overridden) : std::string(kDefaultMachineSettingsPath);
}

Result<std::string> ReadMachineString(const std::string& valueName) {
    std::string content;
    if (auto refusal = ReadForChange(MachineSettingsPath(), content)) {
        Notice notice = Notice::Literal("Can't configure port");
        notice.detail = std::move(*refusal);
        return notice;
    }
    return FindValue(content, valueName);
}

Outcome WriteMachineString(const std::string& valueName, const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos) {
        return WriteRefused("the value holds a line break or a zero byte");
    }
    const std::string path = MachineSettingsPath();
    if (auto refusal = ChangeRefusal(path)) return WriteRefused(std::move(*refusal));
    const std::string folder = FolderOf(path);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return WriteRefused(Reason(folder, errno));

    // Everything from the reading to the replacing is one step for other writers.
    FolderLock lock(folder);
    if (lock.refusal()) return WriteRefused(*lock.refusal());
    std::string content;
    if (auto refusal = ReadForChange(path, content)) return WriteRefused(std::move(*refusal));
    if (auto refusal = ReplaceFile(path, Updated(content, valueName, text))) return WriteRefused(std::move(*refusal));
    return Outcome::Success();
}

std::string LookUpMachineString(const std::string& valueName) {
    std::string content;
    if (ReadWholeFile(MachineSettingsPath(), content)) return {};
    return FindValue(content, valueName);
}

std::string LeadingDecimal(const std::string& text) {
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    std::size_t start = 0;
    while (start + 1 < end && text[start] == '0') ++start;
    return end == 0 ? std::string("0") : text.substr(start, end - start);
}

}  // namespace kelvad
