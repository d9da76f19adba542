#pragma once
// Owning handles for the libudev objects the enumeration code walks, so every
// early return releases what it took.

#include <libudev.h>

#include <initializer_list>
#include <memory>

namespace kelvad::udev {

struct ContextRelease {
    void operator()(struct udev* u) const { udev_unref(u); }
};
struct EnumerateRelease {
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
};
struct DeviceRelease {
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
struct MonitorRelease {
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};

using Context = std::unique_ptr<struct udev, ContextRelease>;
using Enumerate = std::unique_ptr<udev_enumerate, EnumerateRelease>;
using Device = std::unique_ptr<udev_device, DeviceRelease>;
using Monitor = std::unique_ptr<udev_monitor, MonitorRelease>;

// Calls `visit(device)` for every device of `subsystem`, in udev's order, until
// it returns false. Nothing is visited when udev cannot be asked. Given
// `sysnames` (shell patterns such as "ttyUSB*"), only devices whose name
// matches one of them are read at all: udev then leaves the others' sysfs
// folders alone, and reading those of the tty subsystem's many virtual
// consoles was most of what listing the ports cost.
template <class Visit>
void ForEachDevice(struct udev* context, const char* subsystem, std::initializer_list<const char*> sysnames,
                   Visit visit) {
    Enumerate enumerate(udev_enumerate_new(context));
    if (!enumerate) return;
    if (udev_enumerate_add_match_subsystem(enumerate.get(), subsystem) < 0) return;
    for (const char* sysname : sysnames) {
        if (udev_enumerate_add_match_sysname(enumerate.get(), sysname) < 0) return;
    }
    if (udev_enumerate_scan_devices(enumerate.get()) < 0) return;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        Device device(udev_device_new_from_syspath(context, udev_list_entry_get_name(entry)));
        if (device && !visit(device.get())) return;
    }
}

template <class Visit>
void ForEachDevice(struct udev* context, const char* subsystem, Visit visit) {
    ForEachDevice(context, subsystem, {}, visit);
}

}  // namespace kelvad::udev
