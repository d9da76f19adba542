#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CVxmTabDlg : public TabPage {
    Q_OBJECT
public:
    CVxmTabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
