#pragma once
// A drop-down list labelled by a button beside it (the main window's lists
// stand next to the radio buttons that choose them). A label widget could be
// a buddy; a radio button cannot, so screen readers would otherwise hear the
// list's current entry as its name and the surrounding group as its label.

class QAbstractButton;
class QComboBox;

namespace kelvad {

// From now on assistive technology reads `list` as named and labelled by
// `button` (its current text, so a later translation is followed), with the
// current entry as its value.
void LabelListBy(QComboBox* list, QAbstractButton* button);

}  // namespace kelvad
