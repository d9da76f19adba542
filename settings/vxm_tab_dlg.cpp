#include "settings/vxm_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CVxmTabDlg::CVxmTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
