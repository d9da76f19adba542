#include "settings/barcode_2d_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
C2DBARDlg::C2DBARDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
