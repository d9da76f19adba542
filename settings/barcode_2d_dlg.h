#pragma once

#include "settings/profile_view_ui.h"
#include "widgets/tab_page_ui.h"

class QComboBox;

namespace kelvad {

// Switches the printer's 2D barcode function on or off.
class C2DBARDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    C2DBARDlg(PrinterSender& sender, QWidget* parent);

    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    void OnSet();

    QComboBox* type_;
};

}  // namespace kelvad
