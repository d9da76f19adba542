#pragma once

#include "settings/base_command.h"
#include "widgets/tab_page_ui.h"

class QCheckBox;
class QComboBox;

namespace kelvad {

// Interface, code page, print format and the switches, sent in one command;
// plus the self-test print.
class CBaseTabDlg : public TabPage {
    Q_OBJECT
public:
    CBaseTabDlg(PrinterSender& sender, QWidget* parent);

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
