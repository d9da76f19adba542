// "Config Port" on a serial port, against pty pairs standing in for the ports.

#include <sys/ioctl.h>

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "link/port_config_dlg.h"
#include "link/send_to_printer.h"
#include "link/serial_config_dlg.h"
#include "tests/support/custom_speed.h"
#include "tests/support/pty_pair.h"
#include "tests/support/window_shots_ui.h"
#include "widgets/controls_ui.h"
#include "widgets/message_box_ui.h"

using namespace kelvad;
using test::ModalWatch;
using test::PtyPair;

namespace {

void SetSpeed(PtyPair& pty, speed_t speed, tcflag_t extraFlags = 0) {
    // Reads the pty's current termios, sets the same input and output speed, adds any extra
    // control flags, and writes the result back.
    termios t = pty.Settings();
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cflag |= extraFlags;
    pty.SetSettings(t);
}

QComboBox* List(QWidget* dialog, int id) {
    return FindControl<QComboBox>(dialog, id);
}

void Choose(QWidget* dialog, int id, const QString& entry) {
    QComboBox* list = List(dialog, id);
    QVERIFY(list);
    const int index = list->findText(entry);
    // Fails with the missing entry's text when the list does not offer it.
    QVERIFY2(index >= 0, qPrintable(entry));
    list->setCurrentIndex(index);
}

void Press(QWidget* dialog, int id) {
    auto* button = FindControl<QPushButton>(dialog, id);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList Entries(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
}

}  // namespace

class SerialPortConfigTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MessageBox::StartRecording(); }
    void cleanup() { MessageBox::StopRecording(); }

    void cancelStoresThePortsCurrentSettingsAndLeavesThePortAlone() {
        PtyPair pty;
        QVERIFY(pty.ok());
        // 19200 baud with two stop bits and hardware flow control, so each list must show a
        // non-default current entry.
        SetSpeed(pty, B19200, CSTOPB | CRTSCTS);
        const termios found = pty.Settings();
        QWidget mainWindow;
        LinkState state;

        QStringList shown[5];
        QString caption;
        const auto watch = ModalWatch::For<CSerialConfigDlg>([&](CSerialConfigDlg* dialog) {
            caption = dialog->windowTitle();
            const int ids[] = {CSerialConfigDlg::kBaudRateList, CSerialConfigDlg::kDataBitsList,
                               CSerialConfigDlg::kParityList, CSerialConfigDlg::kStopBitsList,
                               CSerialConfigDlg::kFlowControlList};
            for (int i = 0; i < 5; ++i) {
                QComboBox* list = List(dialog, ids[i]);
                // Holds the current entry, the accessible name and then every entry, so a single
                // comparison per list checks all three.
                shown[i] = QStringList{list->currentText(), list->accessibleName()} + Entries(list);
            }
            Press(dialog, CSerialConfigDlg::kCancelButton);
        });
        // Cancel still returns true and stores the port's current settings in state.
        QVERIFY(ConfigureSerialPort(&mainWindow, QString::fromStdString(pty.path()), state));

        QCOMPARE(caption, QStringLiteral("Serial Port Settings"));
        QCOMPARE(shown[0], (QStringList{"19200", "Baud Rate:", "1200", "2400", "4800", "9600", "19200", "38400",
                                        "57600", "115200", "230400"}));
        QCOMPARE(shown[1], (QStringList{"8", "Data bits:", "5", "6", "7", "8"}));
        QCOMPARE(shown[2], (QStringList{"None", "Parity:", "None", "Odd", "Even"}));
        QCOMPARE(shown[3], (QStringList{"2", "Stop bits:", "1", "2"}));
        QCOMPARE(shown[4], (QStringList{"RTS/CTS", "Flow control:", "None", "XON/XOFF", "RTS/CTS"}));

        QVERIFY(state.serialPortConfig.has_value());
        QVERIFY(*state.serialPortConfig ==
                (SerialPortConfig{19200, 8, Parity::None, StopBits::Two, FlowControl::RtsCts}));
        QVERIFY(MessageBox::Shown().empty());
        // Not switched to raw mode, nor changed otherwise.
        const termios after = pty.Settings();
        // OPOST is set on the fresh pty, so unchanged flags afterwards show the port was neither
        // switched to raw mode nor changed in any other way.
        QVERIFY(found.c_oflag & OPOST);
        QCOMPARE(after.c_oflag, found.c_oflag);
        QCOMPARE(after.c_iflag, found.c_iflag);
        QCOMPARE(after.c_lflag, found.c_lflag);
        QCOMPARE(after.c_cflag, found.c_cflag);
    }

    void chosenSettingsServeEverySerialPort() {
        PtyPair first, second, third;
        QVERIFY(first.ok() && second.ok() && third.ok());
        SetSpeed(first, B9600);
        SetSpeed(second, B38400);
        SetSpeed(third, B2400);
        QWidget mainWindow;
        LinkState state;

        const auto configureFirst = ModalWatch::For<CSerialConfigDlg>([&](CSerialConfigDlg* dialog) {
            Choose(dialog, CSerialConfigDlg::kBaudRateList, "57600");
            Choose(dialog, CSerialConfigDlg::kFlowControlList, "XON/XOFF");
            Choose(dialog, CSerialConfigDlg::kParityList, "Odd");
            Press(dialog, CSerialConfigDlg::kOkButton);
        });
        // A port name with a trailing colon is accepted; OK applies the chosen settings to the
        // port and stores them in state.
        QVERIFY(ConfigureSerialPort(&mainWindow, QString::fromStdString(first.path()) + ":", state));
        const SerialPortConfig chosen{57600, 8, Parity::Odd, StopBits::One, FlowControl::XonXoff};
        QVERIFY(state.serialPortConfig && *state.serialPortConfig == chosen);
        termios applied = first.Settings();
        QCOMPARE(cfgetospeed(&applied), speed_t(B57600));
        QVERIFY(applied.c_iflag & IXON);

        // Sending to another port without configuring it uses the same settings.
        state.link = PrinterLink{LinkKind::Com, second.path()};
        const PrinterCommand command{0x1F, 0x73, 0x0A, 0x00};
        // SendToPrinter applies the stored settings to a port that was never configured before
        // writing to it.
        Outcome outcome = SendToPrinter(state, command, true);
        QVERIFY(outcome.ok());
        QCOMPARE(second.Read(command.size()), command);
        applied = second.Settings();
        QCOMPARE(cfgetospeed(&applied), speed_t(B57600));
        QVERIFY(applied.c_iflag & IXON);

        // Configuring a third port starts from them, not from that port's
        // speed; cancelled, it keeps them and leaves the port as it was.
        QString offered;
        const auto configureThird = ModalWatch::For<CSerialConfigDlg>([&](CSerialConfigDlg* dialog) {
            offered = List(dialog, CSerialConfigDlg::kBaudRateList)->currentText();
            Press(dialog, CSerialConfigDlg::kCancelButton);
        });
        QVERIFY(ConfigureSerialPort(&mainWindow, QString::fromStdString(third.path()), state));
        // The dialog offers the stored 57600, not the third port's own 2400.
        QCOMPARE(offered, QStringLiteral("57600"));
        QVERIFY(*state.serialPortConfig == chosen);
        applied = third.Settings();
        // Cancelled, the third port keeps its own speed.
        QCOMPARE(cfgetospeed(&applied), speed_t(B2400));
    }

    void anUnlistedCurrentSpeedIsShownAndKept() {
        PtyPair pty;
        QVERIFY(pty.ok());
        SetSpeed(pty, B300);
        QWidget mainWindow;
        LinkState state;
        QStringList entries;
        QString current;
        const auto watch = ModalWatch::For<CSerialConfigDlg>([&](CSerialConfigDlg* dialog) {
            QComboBox* list = List(dialog, CSerialConfigDlg::kBaudRateList);
            entries = Entries(list);
            current = list->currentText();
            Press(dialog, CSerialConfigDlg::kOkButton);
        });
        QVERIFY(ConfigureSerialPort(&mainWindow, QString::fromStdString(pty.path()), state));
        // A speed missing from the list is added as its first entry and selected: nine listed
        // rates plus 300 make ten, and OK stores 300.
        QCOMPARE(current, QStringLiteral("300"));
        QCOMPARE(entries.first(), QStringLiteral("300"));
        QCOMPARE(entries.size(), 10);
        QVERIFY(state.serialPortConfig && state.serialPortConfig->baudRate == 300);
    }

    void aPortHeldByAnotherProgramIsNotConfigured() {
        PtyPair pty;
        QVERIFY(pty.ok());
        // TIOCEXCL puts the terminal in exclusive mode, so the configuring open is refused.
        QVERIFY(::ioctl(pty.slave(), TIOCEXCL) == 0);
        QWidget mainWindow;
        // Runs once with no stored settings and once with stored ones, and either must survive the
        // failure unchanged.
        for (const auto& before : {std::optional<SerialPortConfig>{}, std::optional(SerialPortConfig{4800})}) {
            MessageBox::ClearShown();
            LinkState state;
            state.serialPortConfig = before;
            bool dialogShown = false;
            const auto watch = ModalWatch::For<CSerialConfigDlg>([&](CSerialConfigDlg* dialog) {
                dialogShown = true;
                dialog->reject();
            });
            QVERIFY(!ConfigureSerialPort(&mainWindow, QString::fromStdString(pty.path()), state));
            QVERIFY(state.serialPortConfig == before);
            QCOMPARE(MessageBox::Shown().size(), size_t(1));
            QCOMPARE(MessageBox::Shown()[0].caption, QStringLiteral("ERROR"));
            QCOMPARE(MessageBox::Shown()[0].text, QStringLiteral("Open com fail"));
            QCOMPARE(MessageBox::Shown()[0].owner, &mainWindow);
            QTest::qWait(50);
            QVERIFY(!dialogShown);
        }
        ::ioctl(pty.slave(), TIOCNXCL);
    }

    void currentSettingsThatCannotBeShownOpenNoDialog() {
        PtyPair pty;
        QVERIFY(pty.ok());
        // A speed that is not one of the standard rates makes the current settings impossible to
        // show, so no dialog opens and nothing is stored.
        QVERIFY(test::SetCustomSpeed(pty.master(), 12345));
        QWidget mainWindow;
        LinkState state;
        bool dialogShown = false;
        const auto watch = ModalWatch::For<CSerialConfigDlg>([&](CSerialConfigDlg* dialog) {
            dialogShown = true;
            dialog->reject();
        });
        QVERIFY(!ConfigureSerialPort(&mainWindow, QString::fromStdString(pty.path()), state));
        QVERIFY(!state.serialPortConfig);
        QCOMPARE(MessageBox::Shown().size(), size_t(1));
        QCOMPARE(MessageBox::Shown()[0].text, QStringLiteral("Configure com port fail"));
        QCOMPARE(MessageBox::Shown()[0].caption, QStringLiteral("ERROR"));
        QCOMPARE(MessageBox::Shown()[0].owner, &mainWindow);
        QTest::qWait(50);
        QVERIFY(!dialogShown);
    }

    void settingsThePortDoesNotTakeLeaveTheStoredOnesAlone() {
        PtyPair pty;
        QVERIFY(pty.ok());
        QWidget mainWindow;
        LinkState state;
        // A stored speed that the port does not take: confirming it unchanged must fail to apply
        // and still keep the stored settings as they were.
        const SerialPortConfig unusable{12345};
        state.serialPortConfig = unusable;
        // Confirmed as offered (the stored speed), the settings do not apply.
        const auto watch = ModalWatch::For<CSerialConfigDlg>(
            [&](CSerialConfigDlg* dialog) { Press(dialog, CSerialConfigDlg::kOkButton); });
        QVERIFY(!ConfigureSerialPort(&mainWindow, QString::fromStdString(pty.path()), state));
        QVERIFY(state.serialPortConfig && *state.serialPortConfig == unusable);
        QCOMPARE(MessageBox::Shown().size(), size_t(1));
        QCOMPARE(MessageBox::Shown()[0].text, QStringLiteral("Configure com port fail"));
        QCOMPARE(MessageBox::Shown()[0].caption, QStringLiteral("ERROR"));
        QCOMPARE(MessageBox::Shown()[0].owner, &mainWindow);
    }
};

QTEST_MAIN(SerialPortConfigTest)
#include "port_config_serial_dlg_test.moc"
