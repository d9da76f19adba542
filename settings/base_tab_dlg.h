#pragma once

#include "settings/base_command.h"
#include "settings/profile_view_ui.h"
#include "widgets/tab_page_ui.h"

class QCheckBox;
class QComboBox;

namespace kelvad {

// Interface, code page, print format and the switches, sent in one command;
// plus the self-test print.
class CBaseTabDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    CBaseTabDlg(PrinterSender& sender, QWidget* parent);

    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    BaseSettings ReadValues() const;
    void OnSet();
    void OnSelfTest();

    QComboBox* codePage_;
    QComboBox* baudRate_;
    QComboBox* parity_;
    QComboBox* character_;
    QComboBox* density_;
    QComboBox* charsPerLine_;
    QCheckBox* buzzer_;
    QCheckBox* drawer_;
    QCheckBox* cutter_;
    QCheckBox* buzzerAfterPrint_;
    QCheckBox* autoReprint_;
};

}  // namespace kelvad
