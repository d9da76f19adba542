#include "download/download_dlg.h"

#include <QWidget>

namespace kelvad {

// The two pages are empty until the firmware and logo pages land.
CDownloadDlg::CDownloadDlg(PrinterSender&, QWidget* owner) : TabFrame("PO_DOWNLOAD_DLG_CAPTION", owner) {
    AddPage("PO_DOWNLOAD_DLG_PROGRAM", new QWidget(this));
    AddPage("PO_DOWNLOAD_DLG_LOGO", new QWidget(this));
    SetEnterIsOk(true);
}

}  // namespace kelvad
