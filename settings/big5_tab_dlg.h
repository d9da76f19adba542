#pragma once

#include <array>

#include "settings/profile_view_ui.h"
#include "widgets/tab_page_ui.h"

class QComboBox;

namespace kelvad {

// The emulation page ("BIG5" tab): six stored settings, each row with its own
// list and Set button that sends that row's command alone.
class CBig5TabDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CBig5TabDlg(PrinterSender& sender, QWidget* parent);

    // Every row's choice, in the order of kEmulationRows.
    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    std::array<QComboBox*, 6> lists_{};
};

}  // namespace kelvad
