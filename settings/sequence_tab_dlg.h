#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class COtherDlg : public TabPage {
    Q_OBJECT
public:
    COtherDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
