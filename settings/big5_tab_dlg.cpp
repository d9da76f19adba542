#include "settings/big5_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CBig5TabDlg::CBig5TabDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
