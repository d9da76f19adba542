#include "settings/wifi_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CWifiTabDlg::CWifiTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
