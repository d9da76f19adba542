#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CSerialDlg : public TabPage {
    Q_OBJECT
public:
    CSerialDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
