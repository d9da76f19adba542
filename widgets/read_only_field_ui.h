#pragma once
// A read-only text field that assistive technology also reads as read-only.
// Qt tells a line edit "editable" whether or not it takes typing, so a screen
// reader would offer the operator a field that ignores every key.

class QLineEdit;

namespace kelvad {

// Makes `field` read-only, to the keyboard and in the accessibility tree.
void MakeReadOnlyField(QLineEdit* field);

}  // namespace kelvad
