#include "discovery/udp_search_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CUDPSearchTabDlg::CUDPSearchTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
