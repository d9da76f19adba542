#pragma once
// Why a printer device did not open, as the operator reads it: the system's
// reason, and what to do about it where there is something to do.

#include <optional>
#include <string>

namespace kelvad {

enum class DeviceLink { Serial, Parallel, Usb };

// The OS reason of a failed open of `path` with the hint that helps (the
// group to join, the program holding the port).
std::string OpenFailureDetail(int error, DeviceLink link, const std::string& path);

// Parallel and USB links write to a character device (or a named pipe that
// hands the bytes on); anything else, a regular file above all, would be
// overwritten from its start. The reason when `fd` is something else.
std::optional<std::string> NotADeviceDetail(int fd, const std::string& path);

}  // namespace kelvad
