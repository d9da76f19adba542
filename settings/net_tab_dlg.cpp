#include "settings/net_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CNetTabDlg::CNetTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
