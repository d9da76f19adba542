// The main window on an emulated machine: the "USB" choice follows the
// supported printer being plugged in and pulled out, and a command sent on
// the USB link arrives at the printer's device node.

#include <poll.h>
#include <unistd.h>

#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "app/main_dlg.h"
#include "l10n/message_catalog.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/prerequisite.h"
#include "tests/support/umockdev_machine.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

namespace kelvad {
namespace {

// Reads what the program wrote to an emulated node, until `count` bytes or
// nothing more comes for a moment.
PrinterCommand ReadNode(int fd, std::size_t count) {
    PrinterCommand bytes;
    while (bytes.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        std::uint8_t buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace

class MainDlgOnEmulatedMachineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { BindMessageCatalog(catalogs_.path().toStdString()); }
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    void usbChoiceFollowsThePrinter() {
        KELVAD_QREQUIRE(test::InEmulatedMachine(), "must run under umockdev-wrapper");
        test::EmulatedMachine machine;  // before the window, so its device monitor sees the testbed
        MainWindowSources sources = MainWindowSources::System();
        sources.printQueues = [] { return std::vector<std::string>{}; };  // no CUPS server involved
        CMainDlg window(sources);
        window.show();
        auto* usbRadio = FindControl<QRadioButton>(&window, CMainDlg::kUsbRadio);
        QVERIFY(!usbRadio->isEnabled());

        test::EmulatedUsbPrinter printer = machine.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
        QVERIFY(!printer.devnode.empty());
        QTRY_VERIFY_WITH_TIMEOUT(usbRadio->isEnabled(), 5000);
        QCOMPARE(window.UsbDevicePath(), std::string("/dev/usb/lp0"));
        QVERIFY(test::SaveWindowShot(&window, "main-window-usb-printer"));

        // Chosen and sent: the bytes reach the node, and the USB link shows no
        // success box.
        QTest::mouseClick(usbRadio, Qt::LeftButton);
        QVERIFY(usbRadio->isChecked());
        window.CaptureLinkSelection();
        QCOMPARE(window.State().link.kind, LinkKind::Usb);
        const PrinterCommand selfTest{0x12, 0x54};
        QCOMPARE(test::SendAndWait(window.Sender(), selfTest, true), std::optional<bool>(true));
        QCOMPARE(ReadNode(machine.MasterFd(printer.devnode), selfTest.size()), selfTest);
        QVERIFY(MessageBox::Shown().empty());

        // Pulled out: the choice stays on but is disabled, the path is kept.
        machine.Unplug(printer);
        QTRY_VERIFY_WITH_TIMEOUT(!usbRadio->isEnabled(), 5000);
        QVERIFY(usbRadio->isChecked());
        QCOMPARE(window.UsbDevicePath(), std::string("/dev/usb/lp0"));

        // Another maker's device is no printer of ours.
        machine.PlugUsbPrinter("1-2", 1, "046d", "c077");
        QTest::qWait(100);
        QVERIFY(!usbRadio->isEnabled());
    }

private:
    QTemporaryDir catalogs_;
};

}  // namespace kelvad

QTEST_MAIN(kelvad::MainDlgOnEmulatedMachineTest)
#include "main_dlg_umockdev_ui_test.moc"
