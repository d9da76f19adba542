#pragma once

#include "settings/black_mark_command.h"
#include "widgets/tab_page_ui.h"

class QLineEdit;

namespace kelvad {

// Black-mark detection, the mark's size, the print and cut positions after
// it, and two test actions; each button sends its own command.
class CBlackMarkTabDlg : public TabPage {
    Q_OBJECT
public:
    CBlackMarkTabDlg(PrinterSender& sender, QWidget* parent);

private:
    void OnSetDistance(BlackMarkDistance distance, QLineEdit* field);
};

}  // namespace kelvad
