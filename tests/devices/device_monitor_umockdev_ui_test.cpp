// The device monitor inside a Qt event loop, wired as a window wires it: a
// QSocketNotifier on its descriptor, a new USB search after every add or remove.

#include <QSocketNotifier>
#include <QtTest>

#include "devices/device_enumeration.h"
#include "tests/support/prerequisite.h"
#include "tests/support/umockdev_machine.h"

namespace kelvad {

class DeviceMonitorInEventLoopTest : public QObject {
    Q_OBJECT

private slots:
    void searchFollowsPlugAndUnplug() {
        KELVAD_QREQUIRE(test::InEmulatedMachine(), "must run under umockdev-wrapper");
        // The testbed comes first: the monitor's socket is redirected to it
        // only when the testbed exists as the monitor is created.
        test::EmulatedMachine machine;
        DeviceMonitor monitor;
        QVERIFY(monitor.Fd() >= 0);

        std::optional<std::string> lastFound = FindUsbPrinter();
        bool present = lastFound.has_value();
        int searches = 0;
        QSocketNotifier notifier(monitor.Fd(), QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            if (!monitor.TakeEvents()) return;
            ++searches;
            std::optional<std::string> found = FindUsbPrinter();
            present = found.has_value();
            if (found) lastFound = found;
        });
        QVERIFY(!present);

        test::EmulatedUsbPrinter printer = machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
        QTRY_VERIFY_WITH_TIMEOUT(present, 2000);
        QCOMPARE(lastFound.value_or(""), std::string("/dev/usb/lp0"));

        machine.Unplug(printer);
        QTRY_VERIFY_WITH_TIMEOUT(!present, 2000);
        QCOMPARE(lastFound.value_or(""), std::string("/dev/usb/lp0"));

        // Another device arriving repeats the search, which finds nothing.
        const int before = searches;
        machine.PlugUsbPrinter("1-2", 1, "046d", "c077");
        QTRY_VERIFY_WITH_TIMEOUT(searches > before, 2000);
        QVERIFY(!present);
    }
};

}  // namespace kelvad

QTEST_MAIN(kelvad::DeviceMonitorInEventLoopTest)
#include "device_monitor_umockdev_ui_test.moc"
