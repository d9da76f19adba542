#pragma once
// A row of separate number fields typed as one address, the way the parts of
// an IP address field type: each takes a number of 0-255 and nothing else (no
// blank), "." or a third digit moves on to the next field with its text
// selected, Right at the end and Left or Backspace at the start move between
// them, and a whole address typed or pasted into one field ("0.26.255.1.2.3",
// or with "-" as the list of found printers writes it) fills them all.

#include <QList>

class QLineEdit;

namespace kelvad {

// Chains `parts` in this order; every field keeps its own Tab stop and name.
void ChainNumberParts(const QList<QLineEdit*>& parts);

}  // namespace kelvad
