#include "common/transfer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace kelvad {

CancelFlag::CancelFlag() noexcept : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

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
