#pragma once

#include "settings/profile_view_ui.h"
#include "settings/wifi_command.h"
#include "widgets/tab_page_ui.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kelvad {

// The Wi-Fi settings page: SSID, station or access point, security and key.
// The keys live only in the masked fields and in the command being sent.
class CWifiTabDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CWifiTabDlg(PrinterSender& sender, QWidget* parent);

    // Left out while the SSID and both key fields are empty. An empty key is
    // no refusal here: applying the profile asks for it.
    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    // The key fields keep what they hold.
    void ShowProfile(const SettingsProfile& profile) override;

private:
    WifiValues ReadValues() const;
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
