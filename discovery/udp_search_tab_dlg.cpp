#include "discovery/udp_search_tab_dlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvad {

// This version does not search for network printers; the page says so
// rather than offering a search that cannot work.
CUDPSearchTabDlg::CUDPSearchTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* note = new QLabel(QStringLiteral("The search for network printers is not available in this version."), this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addStretch();
}

}  // namespace kelvad
