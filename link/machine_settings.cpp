#include "link/machine_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "common/file_descriptor.h"

namespace kelvad {
namespace {

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool IsWritableFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The file may be changed by this process: it is a regular file that can be
// read and written, or it is missing and its folder lets us create it. A fresh
// installation has no settings folder yet: one who may create it there (the
// administrator, as for the machine's other settings) may change the settings.
bool MayChange(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        return S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
    }
    if (errno != ENOENT) return false;
    const std::string folder = FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0) return errno == ENOENT && IsWritableFolder(FolderOf(folder));
    return IsWritableFolder(folder);
}

// The whole file; empty when it does not exist, nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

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

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The value of `line` when it is "valueName=value".
std::optional<std::string> ValueOf(const std::string& line, const std::string& valueName) {
    auto equals = line.find('=');
    if (equals == std::string::npos || Trimmed(std::string_view(line).substr(0, equals)) != valueName) {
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
bool ReplaceFile(const std::string& path, const std::string& content) {
    std::string temporary = FolderOf(path) + "/.machine-settings.XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only a privileged process can keep another owner; the file stays usable.
        }
    } else {
        ::fchmod(fd, 0644);
    }
    bool written = WriteAll(fd, content.data(), content.size()) == 0 && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string MachineSettingsPath() {
    const char* overridden = std::getenv(kMachineSettingsEnvironment);
    return overridden && *overridden ? std::string(overridden) : std::string(kDefaultMachineSettingsPath);
}

bool ReadMachineString(const std::string& valueName, std::string& text) {
    const std::string path = MachineSettingsPath();
    if (!MayChange(path)) return false;
    auto content = ReadWholeFile(path);
    if (!content) return false;
    text = FindValue(*content, valueName);
    return true;
}

bool WriteMachineString(const std::string& valueName, const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos) return false;
    const std::string path = MachineSettingsPath();
    if (!MayChange(path)) return false;
    auto content = ReadWholeFile(path);
    if (!content) return false;
    const std::string folder = FolderOf(path);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;

    std::string updated;
    bool stored = false;
    for (const auto& line : SplitLines(*content)) {
        if (ValueOf(line, valueName)) {
            if (stored) continue;  // a later duplicate would contradict the new value
            updated += valueName + "=" + text + "\n";
            stored = true;
        } else {
            updated += line + "\n";
        }
    }
    if (!stored) updated += valueName + "=" + text + "\n";
    return ReplaceFile(path, updated);
}

std::string LookUpMachineString(const std::string& valueName) {
    auto content = ReadWholeFile(MachineSettingsPath());
    return content ? FindValue(*content, valueName) : std::string();
}

std::string LeadingDecimal(const std::string& text) {
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    std::size_t start = 0;
    while (start + 1 < end && text[start] == '0') ++start;
    return end == 0 ? std::string("0") : text.substr(start, end - start);
}

}  // namespace kelvad
