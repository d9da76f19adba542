#include "settings/black_mark_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CBlackMarkTabDlg::CBlackMarkTabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
