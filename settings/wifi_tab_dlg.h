#pragma once

#include "widgets/tab_page_ui.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kelvad {

// The Wi-Fi settings page: SSID, station or access point, security and key.
// The keys live only in the masked fields and in the command being sent.
class CWifiTabDlg : public TabPage {
    Q_OBJECT
public:
    CWifiTabDlg(PrinterSender& sender, QWidget* parent);

private:
    void SendWifi();

    QLineEdit* ssid_;
    QComboBox* mode_;
    QRadioButton* open_;
    QRadioButton* wpa_;
    QRadioButton* wep_;
    QComboBox* wpaType_;
    QComboBox* wpaEncryption_;
    QLineEdit* wpaKey_;
    QComboBox* wepType_;
    QLineEdit* wepKey_;
};

}  // namespace kelvad
