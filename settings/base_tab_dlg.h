#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CBaseTabDlg : public TabPage {
    Q_OBJECT
public:
    CBaseTabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
