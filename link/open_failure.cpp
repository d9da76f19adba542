/*
 * Turns a failed printer open into text for the operator. OpenFailureDetail adds a hint to the
 * system's reason for permission, busy and not-a-terminal errors. NotADeviceDetail checks an
 * already opened descriptor before any byte is written to it.
 */
#include "link/open_failure.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/text.h"

namespace kelvad {

std::string OpenFailureDetail(int error, DeviceLink link, const std::string& path) {
    const std::string reason = OsReason(error);
    // Permission errors get the group to join for each link kind. Every DeviceLink value returns
    // inside this switch, so only other errors reach the checks below.
    if (error == EACCES || error == EPERM) {
        switch (link) {
            case DeviceLink::Serial: return reason + ": add your user to the dialout group";
            case DeviceLink::Parallel: return reason + ": add your user to the lp group";
            case DeviceLink::Usb:
                return reason +
                       " (the printer's device node belongs to the group lp: add the user to that group, or install "
                       "60-kelvad-printer.rules into /etc/udev/rules.d and plug the printer in again)";
        }
    }
    if (error == EBUSY) return reason + ": another program is using the port";
    if (error == ENOTTY && link == DeviceLink::Serial) return path + " is not a serial port";
    return reason;
}

std::optional<std::string> NotADeviceDetail(int fd, const std::string& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return OsReason(errno);
    // A named pipe is accepted as a device, because its reader hands the bytes on.
    if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) return std::nullopt;
    return path + " is not a device (a file is written with the file: link)";
}

}  // namespace kelvad
