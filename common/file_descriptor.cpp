/*
 * Owns a descriptor through UniqueFd and provides blocking write and read loops that retry EINTR
 * and report failure as an errno value, with 0 meaning success.
 */
#include "common/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace kelvad {

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The self-check stops a self-move from closing the descriptor it would then keep. The
        // errno of closing the old descriptor is dropped.
        close();
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

int WriteAll(int fd, const void* data, std::size_t size) {
    const auto* next = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, next + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes zero bytes would loop forever, so it counts as EIO.
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int ReadAllUpTo(int fd, std::size_t maxBytes, std::string& text) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        text.append(buffer, static_cast<std::size_t>(n));
        // This is checked after appending, so on EFBIG the text can run up to 16384 bytes past
        // maxBytes.
        if (text.size() > maxBytes) return EFBIG;
    }
}

}  // namespace kelvad
