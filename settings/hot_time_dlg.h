#pragma once

#include "settings/tab_page_ui.h"

namespace kelvad {

class CHotTimeDlg : public TabPage {
    Q_OBJECT
public:
    CHotTimeDlg(PrinterSender& sender, QWidget* parent);
};

}  // namespace kelvad
