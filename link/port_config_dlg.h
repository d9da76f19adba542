#pragma once
// "Config Port" for a serial or a parallel entry of the port list.

#include <QString>

#include "link/printer_link.h"

class QWidget;

namespace kelvad {

// Opens the port, shows the serial settings dialog (starting from the stored
// config or the port's current termios settings), applies the result and
// stores it in state.serialPortConfig. Cancel stores the starting settings and
// leaves the port's own settings untouched. Failures are shown in boxes owned by
// `mainWindow`. true when a config was stored.
bool ConfigureSerialPort(QWidget* mainWindow, const QString& portText, LinkState& state);

// The "Configure LPT Port" dialog over the machine settings file. true when
// the dialog was shown.
bool ConfigureParallelPort(QWidget* mainWindow);

}  // namespace kelvad
