#pragma once

#include <array>

#include "settings/net_command.h"
#include "settings/profile_view_ui.h"
#include "widgets/tab_page_ui.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvad {

class IpAddressEdit;

// The Ethernet settings page: fixed address or DHCP, MAC address, duplex mode;
// each Set sends its own command over the main window's link.
class CNetTabDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CNetTabDlg(PrinterSender& sender, QWidget* parent);

    // The fixed address or the DHCP choice, whichever group is chosen (the
    // other group's Set is disabled), plus the MAC address and duplex mode.
    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    // An address chooses the fixed-address group, a DHCP choice the DHCP group.
    void ShowProfile(const SettingsProfile& profile) override;

private:
    NetAddressValues ReadAddress() const;
    std::array<std::string, 6> ReadMac() const;
    void ChooseFixedAddress(bool fixed);
    void SendAddress();
    void SendDhcp();
    void SendMac();
    void SendDuplex();

    QRadioButton* ipRadio_;
    QRadioButton* dhcpRadio_;
    IpAddressEdit* ip_;
    IpAddressEdit* subnetMask_;
    IpAddressEdit* gateway_;
    QLineEdit* port_;
    QPushButton* addressSet_;
    QComboBox* dhcp_;
    QPushButton* dhcpSet_;
    std::array<QLineEdit*, 6> mac_{};
    QComboBox* duplex_;
};

}  // namespace kelvad
