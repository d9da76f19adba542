/*
 * Recognizes serial and parallel device names by their path prefix, after dropping one trailing
 * colon, and gives the device path to open.
 */
#include <string_view>

#include "link/printer_link.h"

namespace kelvad {

static std::string_view WithoutColon(const std::string& name) {
    std::string_view view(name);
    // Only one colon is removed, so "/dev/lp0::" keeps one.
    if (!view.empty() && view.back() == ':') view.remove_suffix(1);
    return view;
}

static bool HasDevicePrefix(std::string_view path, std::initializer_list<std::string_view> prefixes) {
    for (auto prefix : prefixes) {
        // Something must follow the prefix: "/dev/ttyS" alone names no port.
        if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

bool IsSerialPortName(const std::string& name) {
    return HasDevicePrefix(WithoutColon(name), {"/dev/ttyS", "/dev/ttyUSB", "/dev/ttyACM"});
}

bool IsParallelPortName(const std::string& name) {
    return HasDevicePrefix(WithoutColon(name), {"/dev/lp"});
}

std::string PortDeviceName(const std::string& name) {
    // Copies the view into a new string, since the view points into the caller's name.
    return std::string(WithoutColon(name));
}

}  // namespace kelvad
