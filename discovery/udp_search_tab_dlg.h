#pragma once

#include "widgets/tab_page_ui.h"

namespace kelvad {

class CUDPSearchTabDlg : public TabPage {
    Q_OBJECT
public:
    CUDPSearchTabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
