#include <cstring>

#include "devices/device_enumeration.h"
#include "devices/udev_handles.h"

namespace kelvad {

// udev's own netlink group: events arrive after udev has created the device
// nodes, so a search started by an event finds /dev/usb/lpN in place.
struct DeviceMonitor::Impl {
    udev::Context context{udev_new()};
    udev::Monitor monitor;

    Impl() {
        if (!context) return;
        udev::Monitor candidate(udev_monitor_new_from_netlink(context.get(), "udev"));
        if (!candidate) return;
        if (udev_monitor_filter_add_match_subsystem_devtype(candidate.get(), "usb", nullptr) < 0 ||
            udev_monitor_filter_add_match_subsystem_devtype(candidate.get(), "usbmisc", nullptr) < 0 ||
            udev_monitor_enable_receiving(candidate.get()) < 0)
            return;
        monitor = std::move(candidate);
    }
};

DeviceMonitor::DeviceMonitor() : impl_(std::make_unique<Impl>()) {}
DeviceMonitor::~DeviceMonitor() = default;

int DeviceMonitor::Fd() const {
    return impl_->monitor ? udev_monitor_get_fd(impl_->monitor.get()) : -1;
}

bool DeviceMonitor::TakeEvents() {
    if (!impl_->monitor) return false;
    bool changed = false;
    // The monitor's socket is non-blocking: receive returns null once drained.
    while (udev::Device device{udev_monitor_receive_device(impl_->monitor.get())}) {
        const char* action = udev_device_get_action(device.get());
        if (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0)) changed = true;
    }
    return changed;
}

}  // namespace kelvad
