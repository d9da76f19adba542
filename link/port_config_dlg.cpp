#include "link/port_config_dlg.h"

namespace kelvad {

// Placeholders until the port configuration dialogs land.
bool ConfigureSerialPort(QWidget*, const QString&, LinkState&) { return false; }
bool ConfigureParallelPort(QWidget*, const QString&) { return false; }

}  // namespace kelvad
