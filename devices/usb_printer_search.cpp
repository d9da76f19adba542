#include <string_view>

#include "common/text.h"
#include "devices/device_enumeration.h"
#include "devices/udev_handles.h"

namespace kelvad {

bool IsSupportedPrinter(const std::string& vendorId, const std::string& productId) {
    return EqualsIgnoringCase(vendorId, kPrinterVendorId) && EqualsIgnoringCase(productId, kPrinterProductId);
}

std::optional<std::string> FindUsbPrinter() {
    std::optional<std::string> found;
    udev::Context context(udev_new());
    if (!context) return found;
    // usblp registers its /dev/usb/lpN nodes in the usbmisc class, beside
    // other USB character devices (hiddev...), hence the name check.
    udev::ForEachDevice(context.get(), "usbmisc", [&](udev_device* node) {
        const char* name = udev_device_get_sysname(node);
        const char* path = udev_device_get_devnode(node);
        if (!name || std::string_view(name).substr(0, 2) != "lp" || !path) return true;
        // The parent is borrowed from `node`: it must not be released here.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device");
        if (!usb) return true;
        const char* vendor = udev_device_get_sysattr_value(usb, "idVendor");
        const char* product = udev_device_get_sysattr_value(usb, "idProduct");
        if (vendor && product && IsSupportedPrinter(vendor, product)) {
            found = path;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace kelvad
