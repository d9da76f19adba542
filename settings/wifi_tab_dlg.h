#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CWifiTabDlg : public TabPage {
    Q_OBJECT
public:
    CWifiTabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
