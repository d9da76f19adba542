// Cancel from the progress dialog, end to end: a big command goes to a
// printer that takes nothing, the operator presses Cancel (or Escape), and
// the send stops within a second, says "Cancelled" and never "Set success",
// and the same link takes the next command once the printer reads again.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "link/link_sender_ui.h"
#include "tests/support/loopback_printer.h"
#include "tests/support/page_link_ui.h"
#include "tests/support/pipe_device.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_machine_settings.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/message_box_ui.h"
#include "widgets/progress_dialog_ui.h"

using namespace kelvad;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// More than every buffer between the program and a printer that reads nothing.
constexpr std::size_t kBigCommandSize = 32u << 20;
const PrinterCommand kSmallCommand = {0x1B, 0x40};

// One link with a printer that takes nothing until Resume().
struct StalledPrinter {
    virtual ~StalledPrinter() = default;
    virtual LinkState Link() const = 0;
    // The printer reads again; returns what it took after the resume.
    virtual void Resume() = 0;
    virtual PrinterCommand NextCommand() = 0;
};

struct TcpPrinter : StalledPrinter {
    test::LoopbackPrinter printer{test::LoopbackPrinter::Behaviour::HoldReads};
    LinkState Link() const override {
        LinkState state;
        state.link = {LinkKind::Ethernet, kEthernetPortText};
        state.printerIpAddress = "127.0.0.1";
        state.tcp.port = printer.Port();
        state.tcp.receiveTimeoutMs = 1000;
        return state;
    }
    void Resume() override { printer.ReleaseReads(); }
    PrinterCommand NextCommand() override {
        const auto connections = printer.WaitForConnections(2);
        return connections.size() == 2 ? connections[1] : PrinterCommand{};
    }
};

struct SerialPrinter : StalledPrinter {
    test::PtyPair pty;
    SerialPrinter() { pty.FillUp(); }
    LinkState Link() const override {
        LinkState state;
        state.link = {LinkKind::Com, pty.path()};
        state.serialPortConfig = SerialPortConfig{921600};
        return state;
    }
    void Resume() override { pty.Read(SIZE_MAX, 100ms); }
    PrinterCommand NextCommand() override { return pty.Read(kSmallCommand.size()); }
};

struct ParallelPrinter : StalledPrinter {
    test::TempMachineSettings settings;  // the default write time-out, far beyond the test
    test::PipeDevice pipe{settings.folder(), "lp0"};
    ParallelPrinter() { pipe.FillUp(); }
    LinkState Link() const override {
        LinkState state;
        state.link = {LinkKind::Lpt, pipe.path()};
        return state;
    }
    // The printer reads again, so the next send is confirmed.
    void Resume() override {
        pipe.Received();
        pipe.StartReading();
    }
    PrinterCommand NextCommand() override { return pipe.Received(); }
};

std::unique_ptr<StalledPrinter> MakePrinter(const QString& link) {
    if (link == "tcp") return std::make_unique<TcpPrinter>();
    if (link == "serial") return std::make_unique<SerialPrinter>();
    return std::make_unique<ParallelPrinter>();
}

QStringList Boxes() {
    QStringList boxes;
    for (const auto& shown : MessageBox::Shown()) boxes << shown.caption + ": " + shown.text;
    return boxes;
}

}  // namespace

class LinkCancelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    void cancelStopsTheSendAndLeavesTheLinkUsable_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("how");
        QTest::newRow("tcp, Cancel") << "tcp"
                                     << "button";
        QTest::newRow("serial, Cancel") << "serial"
                                        << "button";
        QTest::newRow("parallel, Cancel") << "parallel"
                                          << "button";
        QTest::newRow("serial, Escape") << "serial"
                                        << "escape";
    }

    void cancelStopsTheSendAndLeavesTheLinkUsable() {
        QFETCH(QString, link);
        QFETCH(QString, how);
        const std::unique_ptr<StalledPrinter> printer = MakePrinter(link);
        if (auto* serial = dynamic_cast<SerialPrinter*>(printer.get())) QVERIFY(serial->pty.ok());
        if (auto* parallel = dynamic_cast<ParallelPrinter*>(printer.get())) QVERIFY(parallel->pipe.ok());

        QWidget mainWindow;
        mainWindow.setWindowTitle(QStringLiteral("Printer Tool"));
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        const LinkState state = printer->Link();
        LinkSender sender(state, &mainWindow);

        Clock::time_point pressedAt{};
        auto watch = test::ModalWatch::For<ProgressDialog>([&](ProgressDialog* dialog) {
            QTest::qWait(200);  // well into the stall
            pressedAt = Clock::now();
            if (how == "escape") {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
            }
        });
        const PrinterCommand big(kBigCommandSize, 0x55);
        const std::optional<bool> sent = test::SendAndWait(sender, big, true);
        const auto returned = Clock::now();

        QVERIFY(watch.Ran());
        QCOMPARE(sent, std::optional<bool>(false));
        QVERIFY2(returned - pressedAt < 1s,
                 qPrintable(QString::number(std::chrono::duration<double>(returned - pressedAt).count())));
        QCOMPARE(Boxes(), QStringList{"ERROR: Cancelled"});
        QCOMPARE(MessageBox::Shown().front().owner, &mainWindow);

        // The same link takes the next command once the printer reads again.
        printer->Resume();
        MessageBox::ClearShown();
        QCOMPARE(test::SendAndWait(sender, kSmallCommand, false), std::optional<bool>(true));
        QCOMPARE(ToHex(printer->NextCommand()), std::string("1B 40"));
        QVERIFY(Boxes().isEmpty());
    }
};

QTEST_MAIN(LinkCancelTest)
#include "link_cancel_ui_test.moc"
