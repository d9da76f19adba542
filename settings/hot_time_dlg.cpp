#include "settings/hot_time_dlg.h"

namespace kelvad {

// Placeholder page until its controls land.
CHotTimeDlg::CHotTimeDlg(PrinterSender& sender, QWidget* parent) : TabPage(sender, parent) {}

}  // namespace kelvad
