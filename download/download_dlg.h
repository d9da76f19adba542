#pragma once

#include "widgets/tab_frame_ui.h"

namespace kelvad {

class PrinterSender;
struct LinkState;

// What the download pages send with: the main window's link, read afresh at
// every download, and the main window, which owns the link's boxes and
// "Invalid Firmware".
struct DownloadLink {
    const LinkState& state;
    QWidget* mainWindow;
};

// The Download dialog: the "Program" (firmware) and "Logo" pages, built
// afresh at every opening, at the size of its form. Enter ends it with OK.
class CDownloadDlg : public TabFrame {
    Q_OBJECT
public:
    enum ControlId { kTabs = 1068 };

    CDownloadDlg(PrinterSender& sender, DownloadLink link, QWidget* owner);
};

}  // namespace kelvad
