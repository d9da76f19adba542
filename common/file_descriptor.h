#pragma once
// Owning a file descriptor, writing all of a buffer to a blocking one, and
// reading a small file whole.

#include <cstddef>
#include <string>

namespace kelvad {

// Closes its descriptor on every way out (a negative one is none). Moving
// hands the descriptor on; release() hands it out of ownership altogether.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // The descriptor, no longer owned (the caller closes it).
    [[nodiscard]] int release() noexcept;
    // Closes now: 0, or the errno of a close that failed (a write that the
    // file system reports only then).
    int close();

private:
    int fd_;
};

// Writes `size` bytes to a blocking `fd`, continuing partial and interrupted
// writes. 0 when all went out, else the errno of the failed write (EIO for a
// write that took nothing).
int WriteAll(int fd, const void* data, std::size_t size);

// Reads `fd` to its end into `text`, continuing interrupted reads. 0 when all
// was read, EFBIG as soon as it holds more than `maxBytes` (a file that grew,
// a pipe that never ends), else the errno of the failed read.
int ReadAllUpTo(int fd, std::size_t maxBytes, std::string& text);

}  // namespace kelvad
