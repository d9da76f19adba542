#pragma once
// An emulated machine for tests run under umockdev-wrapper: libudev, its
// monitors and the /dev nodes of this process see only the devices added here.
// Header-only, because only the umockdev tests link libumockdev.
//
// Device nodes without contents are ptys: what the code under test writes to
// /dev/usb/lp0 is read from MasterFd("/dev/usb/lp0").

// GLib names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace kelvad::test {

struct EmulatedUsbPrinter {
    std::string usbDevice;  // sysfs path of the usb_device (idVendor, idProduct)
    std::string node;       // sysfs path of the usbmisc lpN device
    std::string devnode;    // "/dev/usb/lpN"
};

class EmulatedMachine {
public:
    // Creating the testbed points this process's udev view at it.
    EmulatedMachine() : bed_(umockdev_testbed_new()) {}
    ~EmulatedMachine() { g_object_unref(bed_); }
    EmulatedMachine(const EmulatedMachine&) = delete;
    EmulatedMachine& operator=(const EmulatedMachine&) = delete;

    UMockdevTestbed* testbed() const { return bed_; }

    // Adds devices from umockdev's text form (P:, E:, A:, N: lines); every
    // device added sends an "add" event to the udev monitors. Empty on
    // success, else the reason.
    std::string Add(const std::string& description) {
        GError* error = nullptr;
        if (umockdev_testbed_add_from_string(bed_, description.c_str(), &error)) return {};
        std::string reason = error ? error->message : "invalid device description";
        if (error) g_error_free(error);
        return reason;
    }

    // A USB printer as the kernel shows it with usblp bound: the usb_device on
    // hub port `port` ("1-1"), its printer-class interface, and the usbmisc
    // child lp<minor> with its /dev/usb/lp<minor> node.
    EmulatedUsbPrinter PlugUsbPrinter(const std::string& port, int minor, const std::string& vendorId,
                                      const std::string& productId) {
        const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + port;
        const std::string interface = usb + "/" + port + ":1.0";
        const std::string lp = "lp" + std::to_string(minor);
        const std::string node = interface + "/usbmisc/" + lp;
        const std::string number = std::to_string(minor);
        std::ostringstream text;
        text << "P: " << usb << "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n"
             << "A: idVendor=" << vendorId << "\nA: idProduct=" << productId << "\n\n"
             << "P: " << interface << "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=usblp\n"
             << "A: bInterfaceClass=07\n\n"
             << "P: " << node << "\nN: usb/" << lp << "\nE: SUBSYSTEM=usbmisc\nE: DEVNAME=/dev/usb/" << lp
             << "\nE: MAJOR=180\nE: MINOR=" << number << "\nA: dev=180:" << number << "\n";
        std::string failure = Add(text.str());
        if (!failure.empty()) return {};
        return {"/sys" + usb, "/sys" + node, "/dev/usb/" + lp};
    }

    // Pulls the printer out: "remove" events for the node and the USB device
    // (the node first, as the kernel sends them), then the sysfs entries and
    // the /dev node disappear.
    void Unplug(const EmulatedUsbPrinter& printer) {
        umockdev_testbed_uevent(bed_, printer.node.c_str(), "remove");
        umockdev_testbed_uevent(bed_, printer.usbDevice.c_str(), "remove");
        umockdev_testbed_remove_device(bed_, printer.node.c_str());
        umockdev_testbed_remove_device(bed_, printer.usbDevice.c_str());
    }

    // The testbed's end of an emulated stream node; owned by the testbed.
    int MasterFd(const std::string& devnode) const { return umockdev_testbed_get_dev_fd(bed_, devnode.c_str()); }

private:
    UMockdevTestbed* bed_;
};

// True when the process runs under umockdev-wrapper (or umockdev-run).
// umockdev_in_mock_environment() looks for "/libumockdev-preload.so" with a
// slash, which the wrapper's bare library name does not have.
inline bool InEmulatedMachine() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

}  // namespace kelvad::test
