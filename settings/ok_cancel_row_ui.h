#pragma once

class QHBoxLayout;
class QDialog;
class QPushButton;

namespace kelvad {

// OK (the default button, accepting the dialog) and Cancel (rejecting it),
// right-aligned, as the program's other small dialogs have them.
QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok);

}  // namespace kelvad
