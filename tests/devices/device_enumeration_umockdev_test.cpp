/*
 * Runs the USB printer search, the device monitor and the port listing against a udev tree that
 * umockdev builds, so every test first checks REQUIRE_EMULATION. Each test creates its own
 * EmulatedMachine and plugs printers or adds udev database text. It then checks which nodes
 * FindUsbPrinter and ListPorts report, or whether the DeviceMonitor descriptor turns readable and
 * TakeEvents counts the event.
 */
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>

#include "devices/device_enumeration.h"
#include "tests/support/prerequisite.h"
#include "tests/support/umockdev_machine.h"

namespace kelvad {
namespace {

using test::EmulatedMachine;
using test::EmulatedUsbPrinter;

// The failure message names the wrapper that the emulated tree needs.
#define REQUIRE_EMULATION() KELVAD_REQUIRE(test::InEmulatedMachine(), "must run under umockdev-wrapper")

TEST(UsbPrinterSearch, FindsOnlyTheSupportedVendorAndProduct) {
    REQUIRE_EMULATION();
    struct Case {
        const char* vendor;
        const char* product;
        bool found;
    };
    // Hex digits match in either case, but a changed or swapped ID refuses the device; the 0
    // passed as the third argument gives the node /dev/usb/lp0.
    const Case cases[] = {
        {"0fe6", "811e", true},  {"0FE6", "811E", true},  {"0fe6", "811E", true},
        {"04b8", "811e", false}, {"0fe6", "0202", false}, {"811e", "0fe6", false},
    };
    for (const auto& c : cases) {
        // A fresh machine for each case, so a printer plugged for one case is gone in the next.
        EmulatedMachine machine;
        // An empty devnode would mean the plug failed, and a case expecting nothing would then
        // pass without testing anything.
        ASSERT_NE(machine.PlugUsbPrinter("1-1", 0, c.vendor, c.product).devnode, "");
        std::optional<std::string> found = FindUsbPrinter();
        if (c.found) {
            EXPECT_EQ(found, "/dev/usb/lp0") << c.vendor << ":" << c.product;
        } else {
            EXPECT_EQ(found, std::nullopt) << c.vendor << ":" << c.product;
        }
    }
}

TEST(UsbPrinterSearch, TakesTheFirstSupportedPrinterInUdevOrder) {
    REQUIRE_EMULATION();
    {
        EmulatedMachine machine;
        machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
        machine.PlugUsbPrinter("1-2", 1, "0fe6", "811e");
        // Both printers match; the one at 1-1, node lp0, comes first.
        EXPECT_EQ(FindUsbPrinter(), "/dev/usb/lp0");
    }
    {
        // Another maker's printer ahead of ours does not end the search.
        EmulatedMachine machine;
        machine.PlugUsbPrinter("1-1", 0, "04b8", "0202");
        machine.PlugUsbPrinter("1-2", 1, "0fe6", "811e");
        EXPECT_EQ(FindUsbPrinter(), "/dev/usb/lp1");
    }
}

TEST(UsbPrinterSearch, OnlyUsblpNodesCount) {
    REQUIRE_EMULATION();
    // A HID node of the same device is not where the printer takes data.
    EmulatedMachine machine;
    // Records in udev database form: a usb_device with the matching IDs whose only child is a
    // usbmisc hiddev node. Add returns an empty string on success.
    ASSERT_EQ(machine.Add("P: /devices/usb1/1-3\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n"
                          "A: idVendor=0fe6\nA: idProduct=811e\n\n"
                          "P: /devices/usb1/1-3/1-3:1.0/usbmisc/hiddev0\nN: usb/hiddev0\n"
                          "E: SUBSYSTEM=usbmisc\nE: DEVNAME=/dev/usb/hiddev0\nA: dev=180:96\n"),
              "");
    EXPECT_EQ(FindUsbPrinter(), std::nullopt);
}

TEST(UsbPrinterSearch, UnpluggingThePrinterEndsTheFind) {
    REQUIRE_EMULATION();
    EmulatedMachine machine;
    EmulatedUsbPrinter printer = machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
    ASSERT_EQ(FindUsbPrinter(), "/dev/usb/lp0");
    machine.Unplug(printer);
    // After Unplug the node has left the tree, so the search returns nothing rather than a stale
    // path.
    EXPECT_EQ(FindUsbPrinter(), std::nullopt);
}

// Whether the monitor's descriptor becomes readable within a short wait.
bool Readable(int fd, int timeoutMs) {
    // poll returns 1 only when the single descriptor is ready; a timeout (0) or an error (-1) both
    // read as false.
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1;
}

TEST(DeviceMonitor, ReportsDevicesComingAndGoing) {
    REQUIRE_EMULATION();
    EmulatedMachine machine;
    DeviceMonitor monitor;  // after the testbed, as the window is created after it
    ASSERT_GE(monitor.Fd(), 0);
    EXPECT_FALSE(monitor.TakeEvents()) << "nothing happened yet";

    EmulatedUsbPrinter printer = machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
    ASSERT_TRUE(Readable(monitor.Fd(), 2000));
    // TakeEvents drains everything pending, so a second call right after has nothing left.
    EXPECT_TRUE(monitor.TakeEvents());
    EXPECT_FALSE(monitor.TakeEvents()) << "the events were drained";

    // A "change" is neither an arrival nor a removal.
    umockdev_testbed_uevent(machine.testbed(), printer.usbDevice.c_str(), "change");
    // The change event still makes the descriptor readable, yet TakeEvents answers false, so a
    // caller does not search again for it.
    ASSERT_TRUE(Readable(monitor.Fd(), 2000));
    EXPECT_FALSE(monitor.TakeEvents());

    machine.Unplug(printer);
    ASSERT_TRUE(Readable(monitor.Fd(), 2000));
    EXPECT_TRUE(monitor.TakeEvents());

    // Any other USB device counts too (a mouse, a memory stick).
    machine.PlugUsbPrinter("1-4", 3, "046d", "c077");
    ASSERT_TRUE(Readable(monitor.Fd(), 2000));
    EXPECT_TRUE(monitor.TakeEvents());
}

TEST(DeviceMonitor, IgnoresOtherSubsystems) {
    REQUIRE_EMULATION();
    EmulatedMachine machine;
    DeviceMonitor monitor;
    ASSERT_EQ(machine.Add("P: /devices/platform/pcspkr/input/input5\nE: SUBSYSTEM=input\n"), "");
    // The result is ignored; the short wait only gives a stray event time to arrive before
    // checking that none counts.
    Readable(monitor.Fd(), 100);
    EXPECT_FALSE(monitor.TakeEvents());
}

TEST(PortEnumeration, ListsSerialPortsWithHardwareAndParallelPrinters) {
    REQUIRE_EMULATION();
    EmulatedMachine machine;
    // Only ttys with hardware behind them should be listed. ttyS1's type=0 marks the placeholder,
    // and tty5 and ptmx sit under /devices/virtual.
    ASSERT_EQ(machine.Add(
                  // A UART that answered the probe, and a placeholder that did not.
                  "P: /devices/pnp0/00:01\nE: SUBSYSTEM=pnp\n\n"
                  "P: /devices/pnp0/00:01/tty/ttyS0\nN: ttyS0\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/ttyS0\n"
                  "A: type=4\nA: dev=4:64\n\n"
                  "P: /devices/platform/serial8250\nE: SUBSYSTEM=platform\n\n"
                  "P: /devices/platform/serial8250/tty/ttyS1\nN: ttyS1\nE: SUBSYSTEM=tty\n"
                  "E: DEVNAME=/dev/ttyS1\nA: type=0\nA: dev=4:65\n\n"
                  // USB serial adapters.
                  "P: /devices/usb1/1-5\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n\n"
                  "P: /devices/usb1/1-5/1-5:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n"
                  "P: /devices/usb1/1-5/1-5:1.0/ttyUSB0\nE: SUBSYSTEM=usb-serial\n\n"
                  "P: /devices/usb1/1-5/1-5:1.0/ttyUSB0/tty/ttyUSB0\nN: ttyUSB0\nE: SUBSYSTEM=tty\n"
                  "E: DEVNAME=/dev/ttyUSB0\nA: dev=188:0\n\n"
                  "P: /devices/usb1/1-6\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n\n"
                  "P: /devices/usb1/1-6/1-6:1.0\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n"
                  "P: /devices/usb1/1-6/1-6:1.0/tty/ttyACM0\nN: ttyACM0\nE: SUBSYSTEM=tty\n"
                  "E: DEVNAME=/dev/ttyACM0\nA: dev=166:0\n\n"
                  // Virtual terminals have no hardware behind them.
                  "P: /devices/virtual/tty/tty5\nN: tty5\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/tty5\nA: dev=4:5\n\n"
                  "P: /devices/virtual/tty/ptmx\nN: ptmx\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/ptmx\nA: dev=5:2\n\n"
                  // The parallel printer driver's node.
                  "P: /devices/pnp0/00:02\nE: SUBSYSTEM=pnp\n\n"
                  "P: /devices/pnp0/00:02/printer/lp0\nN: lp0\nE: SUBSYSTEM=printer\nE: DEVNAME=/dev/lp0\n"
                  "A: dev=6:0\n"),
              "");
    // A USB printer is not a port.
    machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");

    // Sorted here so the check does not depend on the order in which enumeration finds the nodes.
    std::vector<std::string> ports = ListPorts();
    std::sort(ports.begin(), ports.end());
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/lp0", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}));
    // PortListEntries returns the names sorted and ends with Ethernet; the USB printer's
    // /dev/usb/lp0 is never among them.
    EXPECT_EQ(PortListEntries(ports),
              (std::vector<std::string>{"/dev/lp0", "/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0", "Ethernet"}));
}

}  // namespace
}  // namespace kelvad
