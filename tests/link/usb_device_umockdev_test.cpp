#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "common/bytes.h"
#include "link/usb_device.h"

#include "link/send_job.h"
#include "tests/support/prerequisite.h"
#include "tests/support/umockdev_machine.h"

namespace kelvad {
namespace {

using test::EmulatedMachine;
using test::EmulatedUsbPrinter;

// Reads what reached the emulated device until `size` bytes have come, or
// until the writer is done and the device holds nothing more. While the writer
// is still busy, silence ends nothing: under load the first byte may take
// seconds, and a reader that gave up would leave the writer blocked.
// `writerDone` bounds the wait: the writer gives up after its own time-out.
PrinterCommand Receive(int fd, std::size_t size, const std::atomic<bool>& writerDone) {
    PrinterCommand received;
    std::uint8_t buffer[65536];
    while (received.size() < size) {
        // Ask the writer before polling: once it is done, every byte it wrote is
        // already waiting, so an empty device then means the end.
        const bool done = writerDone.load();
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, done ? 0 : 100);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1) {
            if (done || ready < 0) break;
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n > 0) {
            received.insert(received.end(), buffer, buffer + n);
            continue;
        }
        // Until the writer has opened the node, the pty's master reports a
        // hang-up (EIO) rather than waiting: only the writer's end ends this.
        if (done) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return received;
}

class UsbDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        KELVAD_REQUIRE(test::InEmulatedMachine(), "must run under umockdev-wrapper");
        printer_ = machine_.PlugUsbPrinter("1-1", 0, "0fe6", "811e");
        ASSERT_EQ(printer_.devnode, "/dev/usb/lp0");
        device_ = machine_.MasterFd(printer_.devnode);
        ASSERT_GE(device_, 0);
    }

    EmulatedMachine machine_;
    EmulatedUsbPrinter printer_;
    int device_ = -1;  // the printer's side of the node
};

TEST_F(UsbDeviceTest, TheBytesArriveUnchangedAndSuccessShowsNothing) {
    // Line ends, NUL and 0xFF pass through as they are.
    const PrinterCommand command{0x1F, 0x73, 0x02, 0x00, 0x0A, 0x0D, 0xFF, 0x1B, 0x40};
    Outcome outcome = WriteUsbDevice(printer_.devnode, command, true);
    EXPECT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.notice()) << "no success box on this link, whatever notify says";
    const std::atomic<bool> written{true};
    EXPECT_EQ(ToHex(Receive(device_, command.size(), written)), "1F 73 02 00 0A 0D FF 1B 40");
}

TEST_F(UsbDeviceTest, ALargeDownloadIsWrittenToTheLastByte) {
    // Far more than the device takes in one write: the send goes on with the
    // rest after every partial write.
    PrinterCommand image(512 * 1024);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    PrinterCommand received;
    std::atomic<bool> written{false};
    std::thread printer([&] { received = Receive(device_, image.size(), written); });
    Outcome outcome = WriteUsbDevice(printer_.devnode, image, false);
    written = true;
    printer.join();
    EXPECT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.notice());
    EXPECT_EQ(received.size(), image.size());
    EXPECT_TRUE(received == image) << "the bytes arrive in order, none lost or repeated";
}

TEST_F(UsbDeviceTest, APrinterThatStopsTakingDataEndsInAShortWrite) {
    // Nobody reads the device, so it fills up and stops taking bytes.
    PrinterCommand image(4 * 1024 * 1024, 0x55);
    Outcome outcome = WriteUsbDevice(printer_.devnode, image, true, UsbWriteLimits{100});
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_WRITE_USB_LESS");
    EXPECT_EQ(outcome.notice()->Text(), "Raw data send to usb printer is less than request");
    EXPECT_EQ(outcome.notice()->caption, Caption::Error);
}

TEST_F(UsbDeviceTest, CancelStopsAStalledWriteWithinASecondAndTheNextSendWorks) {
    CancelFlag cancel;
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread operator_([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancelledAt = std::chrono::steady_clock::now();
        cancel.Cancel();
    });
    // Nobody reads the device: it fills up, and only the cancel ends the send.
    const PrinterCommand image(4 * 1024 * 1024, 0x55);
    SendJob job{LinkOf(LinkKind::Usb, printer_.devnode), {SendPiece::View(image)}, false};
    const Outcome outcome = RunSendJob(job, TransferControl{nullptr, &cancel});
    const auto stopped = std::chrono::steady_clock::now();
    operator_.join();
    EXPECT_TRUE(IsCancelled(outcome));
    EXPECT_LT(stopped - cancelledAt, std::chrono::seconds(1));

    // Both writes have returned, so what they wrote is already waiting.
    const std::atomic<bool> writerDone{true};
    Receive(device_, image.size(), writerDone);
    Outcome next = WriteUsbDevice(printer_.devnode, PrinterCommand{0x1B, 0x40}, false);
    EXPECT_TRUE(next.ok());
    EXPECT_EQ(ToHex(Receive(device_, 2, writerDone)), "1B 40");
}

TEST_F(UsbDeviceTest, AnUnpluggedPrinterCannotBeOpened) {
    machine_.Unplug(printer_);
    Outcome outcome = WriteUsbDevice(printer_.devnode, PrinterCommand{0x1B, 0x40}, true);
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->messageId, "PO_GSTR_OPEN_USB_FAIL");
    EXPECT_EQ(outcome.notice()->Text(), "Open usb printer fail");
    EXPECT_EQ(outcome.notice()->detail, "No such file or directory");
}

// /dev/full refuses every write as a printer out of paper may.
TEST(UsbDeviceWrite, ADeviceThatRefusesTheBytesFailsTheWrite) {
    Outcome outcome = WriteUsbDevice("/dev/full", PrinterCommand{0x1B, 0x40}, true);
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.notice());
    EXPECT_EQ(outcome.notice()->Text(), "Write usb printer fail");
    EXPECT_EQ(outcome.notice()->detail, "No space left on device");
}

}  // namespace
}  // namespace kelvad
