#include "discovery/udp_search_tab_dlg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvad {

// Placeholder page until the network printer search lands.
CUDPSearchTabDlg::CUDPSearchTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {
    auto* note = new QLabel(QStringLiteral("The search for network printers is not available in this version."), this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addStretch();
}

}  // namespace kelvad
