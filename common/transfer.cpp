#include "common/transfer.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace kelvad {

CancelFlag::CancelFlag() noexcept {
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return;
    // Above the standard descriptors: made before main with standard input
    // closed, it would otherwise become descriptor 0 and be read as the input.
    fd_ = fd > STDERR_FILENO ? fd : ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (fd_ != fd) ::close(fd);
}

CancelFlag::~CancelFlag() {
    if (fd_ >= 0) ::close(fd_);
}

void CancelFlag::Cancel() noexcept {
    cancelled_.store(true, std::memory_order_release);
    if (fd_ < 0) return;
    // The counter only grows: it stays readable for every later poll. A full
    // counter (EAGAIN) is readable already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

}  // namespace kelvad
