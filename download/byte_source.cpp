#include "download/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "common/text.h"

namespace kelvad {

bool MemoryByteSource::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    if (size > 0) std::memcpy(out, bytes_.data() + offset, size);
    return true;
}

FileByteSource::FileByteSource(int fd, std::uint64_t size) : fd_(std::make_shared<UniqueFd>(fd)), size_(size) {}

Result<FileByteSource> FileByteSource::Open(const std::string& path, const char* failureId) {
    // Non-blocking, so a FIFO without a writer (or a device that waits for a
    // carrier) cannot hold the open for ever; no terminal becomes ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Notice::Error(failureId, path + ": " + OsReason(errno));
    FileByteSource source(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Notice::Error(failureId, path + ": " + OsReason(errno));
    // Only a regular file has a size to check a header against; a pipe or a
    // device (/dev/zero) would be read for ever.
    if (!S_ISREG(info.st_mode)) return Notice::Error(failureId, path + ": not a regular file");
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    source.size_ = static_cast<std::uint64_t>(info.st_size);
    return source;
}

bool FileByteSource::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::pread(fd_->get(), out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace kelvad
