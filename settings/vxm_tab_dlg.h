#pragma once

#include "settings/profile_view_ui.h"
#include "settings/vxm_command.h"
#include "widgets/tab_page_ui.h"

class QComboBox;
class QLineEdit;

namespace kelvad {

// The VXM series: the parameter packet, the device name with its PIN, and
// the model name with the serial number, each behind its own "Set".
class CVxmTabDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CVxmTabDlg(PrinterSender& sender, QWidget* parent);

    // The parameters always; each name record unless both its fields are
    // empty. An empty PIN is no refusal here: applying the profile asks for it.
    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    // The PIN field keeps what it holds.
    void ShowProfile(const SettingsProfile& profile) override;

private:
    Result<VxmParameters> ReadParameters() const;
    VxmDeviceName ReadDeviceName() const;
    VxmModelName ReadModelName() const;
    void OnSetParameters();
    void OnSetDeviceName();
    void OnSetModelName();

    QComboBox* baudRate_;
    QComboBox* codePage_;
    QComboBox* density_;
    QComboBox* font_;
    QComboBox* lineEnd_;
    QLineEdit* idleTime_;
    QLineEdit* offTime_;
    QLineEdit* maxFeed_;
    QLineEdit* pageLength_;
    QLineEdit* deviceName_;
    QLineEdit* pin_;
    QLineEdit* modelName_;
    QLineEdit* serial_;
};

}  // namespace kelvad
