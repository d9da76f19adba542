#pragma once

#include <array>

#include "settings/black_mark_command.h"
#include "settings/profile_view_ui.h"
#include "widgets/tab_page_ui.h"

class QLineEdit;

namespace kelvad {

// Black-mark detection, the mark's size, the print and cut positions after
// it, and two test actions; each button sends its own command.
class CBlackMarkTabDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CBlackMarkTabDlg(PrinterSender& sender, QWidget* parent);

    // The four distances. Detection on or off is an action of its buttons,
    // not a value of the page, and is not read.
    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    Result<BlackMarkDistanceValue> ReadDistance(BlackMarkDistance distance) const;
    void OnSetDistance(BlackMarkDistance distance);

    // In the order of BlackMarkDistance.
    std::array<QLineEdit*, 4> distances_{};
};

}  // namespace kelvad
