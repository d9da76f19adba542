#pragma once
// The windows' way to ask a printer for its state: the question goes out
// behind the progress dialog like every send (Cancel ends the wait), and the
// answer, or why there is none, comes up in a box.

#include <string>

#include "link/transport.h"

class QWidget;

namespace kelvad {

// Starts the query and returns at once. The job belongs to `owner`: a
// window closed meanwhile cancels it and shows nothing. The box belongs to
// `boxOwner`, and its text starts with `prefix` (the found printer's
// "192.168.1.87: ").
void ShowPrinterStatus(QWidget* owner, QWidget* boxOwner, SendTarget target, std::string prefix = {});

}  // namespace kelvad
