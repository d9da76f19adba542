#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CNetTabDlg : public TabPage {
    Q_OBJECT
public:
    CNetTabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
