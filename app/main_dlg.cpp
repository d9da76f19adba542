#include "app/main_dlg.h"

namespace kelvad {

// Placeholder until the main window lands.
CMainDlg::CMainDlg(QWidget* parent) : QDialog(parent) {}

}  // namespace kelvad
