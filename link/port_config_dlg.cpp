#include "link/port_config_dlg.h"

#include "link/lpt_config_dlg.h"
#include "link/machine_settings.h"
#include "link/serial_config_dlg.h"
#include "link/serial_line.h"
#include "widgets/message_box_ui.h"

namespace kelvad {

bool ConfigureSerialPort(QWidget* mainWindow, const QString& portText, LinkState& state) {
    const std::string device = PortDeviceName(portText.toStdString());
    auto line = SerialLine::Open(device);
    if (!line) {
        MessageBox::Show(mainWindow, line.notice());
        return false;
    }
    SerialPortConfig start;
    if (state.serialPortConfig) {
        start = *state.serialPortConfig;
    } else {
        auto current = line->ReadConfig();
        if (!current) {
            MessageBox::Show(mainWindow, current.notice());
            return false;
        }
        start = *current;
    }

    CSerialConfigDlg dialog(mainWindow, QString::fromStdString(device), start);
    if (dialog.exec() != QDialog::Accepted) {
        // Cancel keeps the starting settings as the shared ones, but leaves the
        // port's terminal settings as they were found: applying them would also
        // switch the port to raw mode behind the operator's back. Every send
        // applies the stored settings anyway.
        state.serialPortConfig = start;
        return true;
    }
    const SerialPortConfig chosen = dialog.Config();
    if (Outcome applied = line.value().Apply(chosen); !applied.ok()) {
        MessageBox::Show(mainWindow, *applied.notice());
        return false;
    }
    state.serialPortConfig = chosen;
    return true;
}

bool ConfigureParallelPort(QWidget* mainWindow) {
    auto stored = ReadMachineString(kTransmissionRetryTimeout);
    if (!stored) {
        MessageBox::Show(mainWindow, stored.notice());
        return false;
    }
    CLptConfigDlg dialog(mainWindow, QString::fromStdString(LeadingDecimal(*stored)));
    dialog.exec();
    return true;
}

}  // namespace kelvad
