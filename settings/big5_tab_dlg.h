#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CBig5TabDlg : public TabPage {
    Q_OBJECT
public:
    CBig5TabDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
