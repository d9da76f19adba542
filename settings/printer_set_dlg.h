#pragma once

#include "widgets/tab_frame_ui.h"

namespace kelvad {

class PrinterSender;
struct SearchContext;

// The Set Printer dialog: eleven pages, built afresh at every opening.
class CPrinterSetDlg : public TabFrame {
    Q_OBJECT
public:
    // `search` reaches the Search Printer page; without it that page lists nothing.
    CPrinterSetDlg(PrinterSender& sender, QWidget* owner, const SearchContext* search = nullptr);
};

}  // namespace kelvad
