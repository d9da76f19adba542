#include "settings/base_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CBaseTabDlg::CBaseTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
