// Profile files: saved whole or not at all, read only when they are what a
// profile can be.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "common/file_descriptor.h"
#include "common/text.h"
#include "settings/profile_messages.h"
#include "settings/settings_profile.h"

namespace kelvad {

namespace {

// Far beyond any profile (every page filled is about 2 KiB), small enough to
// read at once.
constexpr std::size_t kMaxProfileBytes = 1 << 20;
// Temporary names that are taken already are tried again, a bounded number of times.
constexpr int kTemporaryNameAttempts = 100;

Notice SaveFailure(const std::filesystem::path& path, int error) {
    return Notice::Error(kProfileSaveErrorId, path.string() + ": " + OsReason(error));
}

// A name beside the target that no other save is using at the moment.
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.%llx", static_cast<long>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::path name = target;
    name.replace_filename("." + target.filename().string() + suffix + ".part");
    return name;
}

}  // namespace

Result<std::monostate> SaveProfileFile(const std::filesystem::path& path, const SettingsProfile& profile,
                                       SecretHandling secrets) {
    const std::string text = WriteProfileText(profile, secrets);
    // A file that could not be applied again is not written (a zero byte in a
    // name, a value outside its list).
    if (auto back = ReadProfileText(text); !back) return back.notice();
    if (path.filename().empty()) return SaveFailure(path, EISDIR);

    // Created with its final mode, so a key is never readable by others, not
    // even for a moment.
    const mode_t mode = secrets == SecretHandling::Include ? 0600 : 0644;
    std::filesystem::path temporary;
    int created = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && created < 0; ++attempt) {
        temporary = TemporaryName(path);
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (created < 0 && errno != EEXIST) return SaveFailure(path, errno);
    }
    if (created < 0) return SaveFailure(path, EEXIST);
    UniqueFd file(created);

    int error = WriteAll(file.get(), text.data(), text.size());
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    if (const int closed = file.close(); error == 0) error = closed;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return SaveFailure(path, error);
    }
    // The new name lasts through a power cut too.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); directory.valid()) {
        ::fsync(directory.get());
    }
    return std::monostate{};
}

Result<SettingsProfile> LoadProfileFile(const std::filesystem::path& path) {
    // Non-blocking, so a FIFO without a writer cannot hold the open; it is
    // refused as soon as it is seen to be no regular file.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) return Notice::Error(kProfileReadErrorId, path.string() + ": " + OsReason(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return Notice::Error(kProfileReadErrorId, path.string() + ": " + OsReason(errno));
    }
    if (!S_ISREG(info.st_mode)) return Notice::Error(kProfileNotAFileId, path.string());
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxProfileBytes) {
        return Notice::Error(kProfileTooLargeId, path.string());
    }
    std::string text;
    // It may have grown since it was looked at.
    if (const int error = ReadAllUpTo(file.get(), kMaxProfileBytes, text); error == EFBIG) {
        return Notice::Error(kProfileTooLargeId, path.string());
    } else if (error != 0) {
        return Notice::Error(kProfileReadErrorId, path.string() + ": " + OsReason(error));
    }
    return ReadProfileText(text);
}

}  // namespace kelvad
