#include "settings/sequence_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
COtherDlg::COtherDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
