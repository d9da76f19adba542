#pragma once

#include <array>

#include "widgets/tab_page_ui.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvad {

class IpAddressEdit;

// The Ethernet settings page: fixed address or DHCP, MAC address, duplex mode;
// each Set sends its own command over the main window's link.
class CNetTabDlg : public TabPage {
    Q_OBJECT
public:
    CNetTabDlg(PrinterSender& sender, QWidget* parent);

private:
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
