#pragma once
// Puts a terminal on a speed that has no standard baud-rate constant, as some
// USB adapters are run; kept apart because the kernel's termios2 header clashes
// with the C library's <termios.h>.

namespace kelvad::test {

// false when the terminal refuses.
bool SetCustomSpeed(int fd, unsigned baudRate);

}  // namespace kelvad::test
