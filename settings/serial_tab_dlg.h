/*
 * Declares the serial interface page, which is both a tab that sends its own command and a profile
 * view that reads the four list indices into SettingsProfile and shows them.
 */
#pragma once

#include "settings/profile_view_ui.h"
#include "settings/serial_interface_command.h"
#include "widgets/tab_page_ui.h"

class QComboBox;

namespace kelvad {

// The printer's own serial interface: data bits, parity, stop bits, handshake.
class CSerialDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CSerialDlg(PrinterSender& sender, QWidget* parent);

    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    SerialInterfaceValues ReadValues() const;
    void SendSerialInterface();

    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* handshake_;
};

}  // namespace kelvad
