#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CBlackMarkTabDlg : public TabPage {
    Q_OBJECT
public:
    CBlackMarkTabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
