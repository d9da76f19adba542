#pragma once

#include "widgets/tab_frame_ui.h"

namespace kelvad {

class PrinterSender;

// The Download dialog: the firmware and logo pages, built afresh at every opening.
class CDownloadDlg : public TabFrame {
    Q_OBJECT
public:
    CDownloadDlg(PrinterSender& sender, QWidget* owner);
};

}  // namespace kelvad
