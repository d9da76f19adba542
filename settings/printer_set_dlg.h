#pragma once

#include "widgets/tab_frame_ui.h"

namespace kelvad {

class PrinterSender;

// The Set Printer dialog: eleven pages, built afresh at every opening.
class CPrinterSetDlg : public TabFrame {
    Q_OBJECT
public:
    CPrinterSetDlg(PrinterSender& sender, QWidget* owner);
};

}  // namespace kelvad
