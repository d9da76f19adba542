#pragma once

#include "widgets/tab_page_ui.h"

class QComboBox;

namespace kelvad {

// Switches the printer's 2D barcode function on or off.
class C2DBARDlg : public TabPage {
    Q_OBJECT
public:
    C2DBARDlg(PrinterSender& sender, QWidget* parent);

private:
    void OnSet();

    QComboBox* type_;
};

}  // namespace kelvad
