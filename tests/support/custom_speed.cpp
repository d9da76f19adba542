/*
 * Sets an arbitrary baud rate through the kernel's termios2 ioctls, reading the current settings
 * first so that only the speed fields change.
 */
#include "tests/support/custom_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace kelvad::test {

bool SetCustomSpeed(int fd, unsigned baudRate) {
    termios2 settings{};
    if (::ioctl(fd, TCGETS2, &settings) != 0) return false;
    settings.c_cflag = (settings.c_cflag & ~CBAUD) | BOTHER;
    settings.c_ospeed = baudRate;
    settings.c_ispeed = baudRate;
    return ::ioctl(fd, TCSETS2, &settings) == 0;
}

}  // namespace kelvad::test
