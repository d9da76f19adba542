#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class C2DBARDlg : public TabPage {
    Q_OBJECT
public:
    C2DBARDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
