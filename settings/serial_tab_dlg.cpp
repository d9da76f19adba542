#include "settings/serial_tab_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CSerialDlg::CSerialDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
