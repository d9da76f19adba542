/*
 * Declares the heating-time page. It is both a TabPage that sends commands and a ProfileView that
 * reads and shows a SettingsProfile, and heatTime_ is the one field both paths read.
 */
#pragma once

#include "settings/heat_time_command.h"
#include "settings/profile_view_ui.h"
#include "widgets/tab_page_ui.h"

class QLineEdit;

namespace kelvad {

// The print head's heating time, 300 to 800 microseconds.
class CHotTimeDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CHotTimeDlg(PrinterSender& sender, QWidget* parent);

    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    Result<HeatTimeValue> ReadValue() const;
    void OnSet();

    QLineEdit* heatTime_;
};

}  // namespace kelvad
