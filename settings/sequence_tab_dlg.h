#pragma once

#include "settings/profile_view_ui.h"
#include "settings/sequence_command.h"
#include "widgets/tab_page_ui.h"

class QLineEdit;

namespace kelvad {

// The sequence number page: a four-character code and a fixed number, sent
// together by one Set.
class COtherDlg : public TabPage, public ProfileView {
    Q_OBJECT
public:
    COtherDlg(PrinterSender& sender, QWidget* parent);

    std::optional<Notice> ReadProfile(SettingsProfile& profile) const override;
    void ShowProfile(const SettingsProfile& profile) override;

private:
    SequenceValues ReadValues() const;
    void SendSequence();

    QLineEdit* code_;
    QLineEdit* number_;
};

}  // namespace kelvad
